#pragma once

#include "reports/StampaDatiCommerciali.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <vector>

class QObject;
class Relazione;
class ReportHost;

// The report run of the print dialog: the file chosen by the user, the title, the chosen families in
// their fixed order (technical data, bill of quantities, tender texts) written into one RTF
// document, which opens when finished.
//
// Unlike the classic driver, a run that fails is reported: a file that cannot be created, any failure
// while the families write, or a job's own file chosen as the target, ends the run with one message
// (text 882, OK only) naming the file and the failure. Nothing is opened, and a file already at that
// path stays as it was, since the writer puts its document in place only when it is finished.

// A report family: whether its box is ticked, an optional check of its inputs made before the file is
// asked for (false stops the run, after the family's own message), and its writer.
struct FamigliaRelazione {
    bool scelta = false;
    std::function<bool(ReportHost&)> verifica;
    std::function<void(Relazione&)> scrivi;
};

// The three families in their fixed order, each chosen as its box is ticked. The bill of quantities
// takes the discounts as typed; its check shows its refusal in a box and hands the discount box
// concerned (0 to 2) to `casellaRifiutata`, so the dialog can put the focus there.
std::vector<FamigliaRelazione> FamiglieRelazione(bool datiTecnici, bool datiCommerciali, bool capitolato,
                                                 const ScontiComputo& sconti = {},
                                                 std::function<void(int casella)> casellaRifiutata = {});

// The save dialog for the report: the caption followed by ".rtf", in the job folder. The path chosen, or
// the empty text when the user cancelled.
QString ChiediFileRelazione(ReportHost& host);

// Writes one report. `finestra` is the print dialog (the owner of the opened document); `locale` gives the
// numbers their decimal separator. Gives the path written, or the empty text when nothing was (cancelled,
// stopped by a family's check, or failed after its message).
QString CreaRelazioneRtf(ReportHost& host, const std::vector<FamigliaRelazione>& famiglie,
                         const QObject* finestra, const QLocale& locale);

// The message of a report that could not be written: the file and the reason, OK only.
void SegnalaRelazioneNonScritta(const QString& file, const QString& motivo);

// Whether a path is one of the job's own files (its database or a drawing database's files).
bool FileDelLavoro(const QString& percorso, const QString& cartellaLavoro);
