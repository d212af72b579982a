#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

class Dossiva;
class QPushButton;

// The new/open dialog: the one place where the user chooses a job folder, for a new job, for opening a
// job and for saving a job as a copy. It hosts the job browser (GestLav), adds OK and Annulla, decides
// whether the choice suits the mode and hands the chosen folder to its caller.
//
// Use: construct (the load), optionally set the caption, ImpostaBrowser, AperturaProgetto (and, for a
// save-as copy, ProgettoCorrente), exec(); when ChiusoConOK, take FilePath.
class mGestioneProgetti : public QDialog {
    Q_OBJECT
public:
    explicit mGestioneProgetti(QWidget* parent = nullptr);
    ~mGestioneProgetti() override;

    // True when the dialog closed with an accepted choice.
    bool ChiusoConOK() const { return chiusoConOK_; }
    // The folder chosen at the last OK, without a final '/'.
    const QString& FilePath() const { return filePath_; }
    // True: open mode (the folder must hold a job); false: new or save-as mode (the folder receives one).
    void setAperturaProgetto(bool apertura) { aperturaProgetto_ = apertura; }
    // The job folder a save-as copy starts from: its own folder, a folder inside it and a folder that
    // contains it are refused as targets. Empty for a new job or an opening.
    void setProgettoCorrente(const QString& cartella) { progettoCorrente_ = cartella; }
    const QString& ProgettoCorrente() const { return progettoCorrente_; }

    Dossiva* GestLav() const { return gestLav_; }
    QPushButton* pulsanteOK() const { return ok_; }
    QPushButton* pulsanteAnnulla() const { return cancel_; }

    // Sets up the job browser in the dialog's order: job folders marked by the job database's file,
    // the jobs folder of the settings as start folder, and no checks of the control's own (the
    // dialog makes them at OK). `modalitaSalvataggio`: true for a new job and a save-as copy.
    void ImpostaBrowser(bool modalitaSalvataggio);

    // The control's language offset for the program's: the control knows Italian, English, French and
    // Spanish; any other language (Czech) shows the English texts.
    static qint32 OffsetLinguaControllo(int offsetProgramma);

    // The 16 x 16 job-folder icon handed to the control.
    static QIcon iconaProgetto();

    // OK (also a double click on a job folder in the control).
    void OK_Click();
    void Cancel_Click();

private:
    // Why a typed name is no job's name (text number), 0 for a good one.
    static int motivoNomeRifiutato(const QString& nome);
    bool destinazioneRifiutata(const QString& cartella);
    void chiediEliminazione(const QString& percorso, bool* consentita);

    Dossiva* gestLav_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool chiusoConOK_ = false;
    bool aperturaProgetto_ = false;
    QString filePath_;
    QString progettoCorrente_;
};
