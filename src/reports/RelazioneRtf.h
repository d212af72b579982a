#pragma once

#include "reports/StampaDatiCommerciali.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <vector>

class Progress;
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
// path stays as it was, since the writer puts its document in place only when it is finished. The same
// holds for a run the user stops from its progress dialog (without a message), and for a report with
// nothing to print: no family ticked is refused before the file is asked for; chosen families that all
// turn out empty leave no file and say so; an empty family beside others is left out and named.

// A report family: whether its box is ticked, an optional check of its inputs made before the file is
// asked for (false stops the run, after the family's own message), its writer, and the text that names
// it (its box's).
struct FamigliaRelazione {
    bool scelta = false;
    std::function<bool(ReportHost&)> verifica;
    std::function<void(Relazione&)> scrivi;
    int testo = 0; // 0: a family without a name of its own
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
// numbers their decimal separator; `progress` shows the run and may stop it. Gives the path written, or
// the empty text when nothing was (cancelled, stopped, nothing to print, or failed after its message).
QString CreaRelazioneRtf(ReportHost& host, const std::vector<FamigliaRelazione>& famiglie,
                         const QObject* finestra, const QLocale& locale, Progress& progress);
QString CreaRelazioneRtf(ReportHost& host, const std::vector<FamigliaRelazione>& famiglie,
                         const QObject* finestra, const QLocale& locale);

// The files the print dialog writes, each named in the message of its failure.
enum class Uscita { Relazione, DisegnoDxf, Bitmap, StampaDisegno };

// The message of an output that could not be written: the output, the file and the reason, OK only.
void SegnalaUscitaNonScritta(Uscita uscita, const QString& file, const QString& motivo);

// The reason a failure gives the user in that message: a file's own reason alone (in the user's language
// for the common causes), or the failure's message.
QString MotivoDi(const std::exception& failure);

// Whether a path is one of the job's own files (its database or a drawing database's files).
bool FileDelLavoro(const QString& percorso, const QString& cartellaLavoro);
