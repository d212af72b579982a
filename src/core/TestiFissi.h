#pragma once

#include <QString>

// The fixed Italian texts: shown the same in every language, so they are not in the string table.
// Keep them here, in one place, so a reader sees at once which texts the language switch leaves alone.
// (The RTF writer's and the rating engine's messages sit beside their code, each in its own block.)
namespace TestiFissi {

// Error box and fatal exit.
inline const QString ErroreTitolo = QStringLiteral("Errore n°");
inline const QString ErroreNellaRoutine = QStringLiteral("Nella routine «");
inline const QString ErroreDurante = QStringLiteral("Durante l'esecuzione del programma ");
inline const QString ErroreSiEVerificato = QStringLiteral("si è verificato il seguente errore:");
inline const QString ChiusuraProgramma = QStringLiteral("Chiusura del programma");
inline const QString ChiusuraTitolo = QStringLiteral("Errore");

// The box a zone-fill rewrite shows when a zone's id names an entity that is not a polygon.
inline const QString ZonaNonPoligono = QStringLiteral("Errore");

// The manufacturer's web address (menu item Collegamento Web, the status bar's "web" panel, the about box).
inline const QString IndirizzoWebProduttore = QStringLiteral("www.velmora.example");

// The area dialog's refusal of a vector background too large for an area, after text 356: the sides
// of its extents and the longest side allowed, in metres.
inline const QString EstensioniSfondo =
    QStringLiteral("Estensioni del disegno: %1 m × %2 m (al massimo %3 m per lato)");

// A job on a disk too full to save its edits: the box at its opening (the job folder, the megabytes
// left), and the prompt line when a plan command is refused.
inline const QString LavoroSolaLettura =
    QStringLiteral("Sul disco del lavoro %1 restano %2 MB liberi, meno di quanto serve per salvarne le "
                   "modifiche: il lavoro viene aperto in sola lettura e nessuna modifica sarà salvata. "
                   "Liberare spazio sul disco e aprire di nuovo il lavoro per modificarlo.");
inline const QString ComandoSolaLettura =
    QStringLiteral("Il lavoro è aperto in sola lettura (disco pieno): il disegno non può essere modificato.");

// About box: its caption is this followed by the program's title.
inline const QString InformazioniSu = QStringLiteral("Informazioni su ");

// Prompts of the arrow and distance commands on the plan.
inline const QString PromptInizioFreccia =
    QStringLiteral("Selezionare il punto iniziale della freccia (tasto destro per annullare)");
inline const QString PromptInizioDistanza =
    QStringLiteral("Selezionare il punto iniziale (tasto destro per annullare)");

// The job's e-mail: the subject is followed by the project window's caption.
inline const QString MailOggetto = QStringLiteral("Invio progetto ventilari: ");
inline const QString MailCorpo = QStringLiteral("Progetto ventilari");
// When the desktop mail program cannot be reached: %1 is the zip the user can attach by hand.
inline const QString MailMancante = QStringLiteral(
    "Nessun programma di posta disponibile (xdg-email non trovato).\nIl progetto compresso si trova in:\n%1");
inline const QString MailNonAvviata = QStringLiteral(
    "Il programma di posta non ha preparato il messaggio.\nIl progetto compresso si trova in:\n%1");

// Name of the plan's print job.
inline const QString NomeStampaDisegno = QStringLiteral("Stampa disegno");

// File-type description of DXF drawings in the background dialog.
inline const QString FiltroDxf = QStringLiteral("Immagine vettoriale DXF (*.dxf)");

// The version check and conversion of a job (lines separated by '\n').
inline const QString TitoloAttenzione = QStringLiteral("Attenzione");
inline const QString VersioneNonCompatibile =
    QStringLiteral("Il progetto selezionato non è di una versione compatibile.\nImpossibile procedere");
inline const QString DomandaConversione = QStringLiteral(
    "Il progetto selezionato deve essere convertito alla nuova versione del programma.\nProcedere ?");
inline const QString DomandaSenzaBackup =
    QStringLiteral("Impossibile creare una copia di backup del lavoro selezionato.\n"
                   "Eventuali errori durante la conversione potrebbero rendere il lavoro inutilizzabile.\n"
                   "Procedere ?");

} // namespace TestiFissi
