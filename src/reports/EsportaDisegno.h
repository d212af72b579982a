#pragma once

#include "reports/DatabaseDxf.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class Database;
class DrawingStore;
class Progress;
class QImage;
class ReportHost;

// The plan export of the print dialog: a file chosen in a save dialog, then either the plan view as a
// bitmap or the plan as a DXF drawing with the unit-heater symbols (and, on request, the job's vector
// background). The DXF is built in a database held in memory from the plan as the window holds it,
// unsaved changes included; the job's own files are only read. Both files appear whole or not at all,
// an earlier file at the path kept on failure.
namespace EsportaDisegno {

// What the export reads of the job.
struct Sorgenti {
    QString NomeDirLavoro;          // the job folder
    QString NomeDBGraficoMAIN;      // the plan's drawing database, without extension
    QString NomeDBGraficoTERMO;     // the unit-heater drawing database, without extension
    std::int16_t OpzioneSfondo = 1; // 1 none, 2 raster picture, 3 vector drawing
    QString NomeFileSfondo;
    DatabaseDxf::IdBlocchi ids;
    QStringList IdGraficiZone; // the zones' drawing ids, in the order the zone table stores them
};

// The zones' drawing ids from the job database, in stored order.
QStringList IdGraficiZone(Database& lavoro);

// The file the user chose and how it is written.
struct FileDisegno {
    QString percorso;
    bool bitmap = false;
};

// The filters of the save dialog, DXF first.
QString FiltroDxf();
QString FiltroBitmap();

// The answer of the save dialog made into the file to write: trimmed; a name without a suffix takes the
// chosen filter's; a name ending ".bmp" in any letter case is a bitmap, any other a DXF drawing.
// Nothing for an empty answer (cancelled).
std::optional<FileDisegno> FileScelto(const QString& percorso, const QString& filtro);

// The save dialog "Salva file disegno", proposing the caption in the job folder, under the trapped
// operation "Salva file". Nothing when the user cancelled.
std::optional<FileDisegno> ChiediFileDisegno(const QString& caption, const QString& nomeDirLavoro);

// Writes the view as a Windows bitmap; an empty view fails.
void ScriviBitmap(const QImage& vista, const QString& percorso);

// Builds the export database and writes it as DXF at the path. With a vector background and a file the
// user is asked whether it goes into the drawing too. `progress` (none: a silent run) may stop the export
// between its steps, before anything is written.
void EsportaDxf(const Sorgenti& sorgenti, const QString& percorso, Progress* progress = nullptr);

// Makes the names of an imported background safe and distinct in the export database: in the layer,
// block and text-style records (key order) every character of ".,;()?/!%&[]+-*\|^' " of the trimmed
// name becomes "_"; then a name already taken without regard to case, or one the export defines
// itself, gets "_1", "_2", ... . A record is written back only when its name changed.
void NormalizzaLayerSfondo(DrawingStore& dxf);

// The message "File", the path, "Salvato." on three lines.
void AnnunciaSalvato(const QString& percorso);

// The export of the chosen file: the bitmap from `vista`, or the DXF drawing; then the message.
// Failures reach the caller, nothing written.
void Esporta(const FileDisegno& file, const Sorgenti& sorgenti, const std::function<QImage()>& vista,
             Progress* progress = nullptr);

// What the export reads of the job, from the project window.
Sorgenti SorgentiDi(const ReportHost& host);

// The print dialog's "Salva..." for a chosen file: a job's own file is refused, and a file that cannot
// be written is reported naming the output (the DXF drawing or the bitmap), the file and the reason.
// A run stopped from `progress` writes nothing and says nothing.
void SalvaDisegno(ReportHost& host, const FileDisegno& file, Progress* progress = nullptr);

} // namespace EsportaDisegno
