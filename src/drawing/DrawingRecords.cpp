/*
 * Reads, adds and removes records in the drawing databases through the control's current record.
 * Most searches use a key made of a section letter and an id: E for entities, P for polygons, N
 * for block names and B for the records of a block. Deletion takes two steps, DeleteRecord and
 * then Pack, and closing the database writes the changes. SvuotaAppoggioAperto and the
 * CancellaCroce without a path work on a database the caller has already opened.
 */
#include "drawing/DrawingRecords.h"

#include "core/JobFiles.h"
#include "core/modGenerale.h"
#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"

namespace DrawingRecords {

using namespace DrawingCursor;

// The database is still open on return, so the caller has to close it. The id must not be empty,
// since the key "E" alone finds the section's first entity.
void CancellaEntitaGrafica(DrawingStore& dbc, const QString& path, const QString& id) {
    openDatabase(dbc, path);
    dbc.Seek(QStringLiteral("E") + id);
    if (dbc.Found()) {
        dbc.DeleteRecord();
        dbc.Pack();
    }
}

// Entries beyond the vertices found are left untouched, so the caller can tell them by their Nome.
// The id is compared with the field exactly as GetField gives it, blanks included.
void LeggiVerticiPoligono(DrawingStore& dbc, const QString& path, const QString& polygonId,
                          std::vector<VerticePoligono>& vertices) {
    openDatabase(dbc, path);
    dbc.Seek(QStringLiteral("P") + polygonId);
    if (dbc.Found()) {
        for (std::size_t i = 1;
             dbc.GetField(QStringLiteral("ID")) == polygonId && !dbc.Eof() && i < vertices.size(); ++i) {
            vertices[i].Nome = polygonId;
            vertices[i].X = modGenerale::ValoreNumerico(dbc.GetField(QStringLiteral("VX1")));
            vertices[i].Y = modGenerale::ValoreNumerico(dbc.GetField(QStringLiteral("VY1")));
            dbc.Skip(1);
        }
    }
    closeDatabase(dbc);
}

// Entry 0 is skipped, as in LeggiVerticiPoligono, and every later entry becomes a vertex, so the
// array must be no longer than the polygon needs.
void ScriviPoligonoLocale(DrawingStore& dbc, const QString& path,
                          const std::vector<VerticePoligono>& vertices) {
    openDatabase(dbc, path);
    dbc.BeginPolygon(QString(), 7, QString());
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        dbc.AddVertex(vertices[i].X, vertices[i].Y);
    }
    closeDatabase(dbc);
}

void CancellaLayerTemporaneo(DrawingStore& dbc, const QString& path) {
    openDatabase(dbc, path);
    dbc.UseRecordOrder();
    const long count = dbc.RecordCount();
    // Deleted records keep their numbers until the Pack below, so stepping by number visits each once.
    for (long i = 0; i < count; ++i) {
        // The field comes back padded with blanks, so the text compared carries them too; layer
        // "20" does not match.
        if (dbc.GetField(QStringLiteral("LAYER"))
                .compare(QStringLiteral("2         "), Qt::CaseInsensitive) == 0) {
            dbc.DeleteRecord();
        }
        dbc.GoToRecord(dbc.RecordNumber() + 1);
    }
    dbc.Pack();
    closeDatabase(dbc);
}

void CancellaRettangoloTemporaneo(DrawingStore& dbc, const QString& path) {
    openDatabase(dbc, path);
    for (const char* id : {"a", "b", "c"}) {
        // Each id is sought afresh by key, so the Pack after an earlier deletion cannot upset the
        // search.
        dbc.Seek(QStringLiteral("E") + QLatin1String(id));
        if (dbc.Found()) {
            dbc.DeleteRecord();
            dbc.Pack();
        }
    }
    closeDatabase(dbc);
}

void SvuotaDatabaseAppoggio(DrawingStore& dbc, const QString& path) {
    openDatabase(dbc, path);
    SvuotaAppoggioAperto(dbc);
    closeDatabase(dbc);
}

// Removes every entity and the PILASTRO block, while the other block definitions stay for later
// inserts.
void SvuotaAppoggioAperto(DrawingStore& dbc) {
    dbc.Seek(QStringLiteral("E"));
    while (inSection(dbc, QStringLiteral("E"))) {
        dbc.DeleteRecord();
        // The deleted record keeps its place until Pack, so Skip moves from it to the next one.
        dbc.Skip(1);
    }

    QString pillarBlock;
    bool found = false;
    dbc.Seek(QStringLiteral("N"));
    while (inSection(dbc, QStringLiteral("N"))) {
        if (dbc.GetField(QStringLiteral("DESCR")).trimmed() == QLatin1String("PILASTRO")) {
            // The B records carry the block's id, not its name: if PILASTRO has id 5, those with
            // ID 5 are deleted below.
            pillarBlock = dbc.GetField(QStringLiteral("ID")).trimmed();
            dbc.DeleteRecord();
            found = true;
            break;
        }
        dbc.Skip(1);
    }

    // Without a pillar block the id is empty and would match B records whose ID is blank.
    if (found) {
        dbc.Seek(QStringLiteral("B"));
        while (inSection(dbc, QStringLiteral("B"))) {
            if (dbc.GetField(QStringLiteral("ID")).trimmed() == pillarBlock) {
                dbc.DeleteRecord();
            }
            dbc.Skip(1);
        }
    }
    dbc.Pack();
}

void CancellaCroce(DrawingControl& dbc, const QString& path, bool cancella) {
    if (!modGenerale::EsisteFile(JobFiles::dbfPath(path))) {
        return; // no working database yet: no crosshair either
    }
    openDatabase(dbc, path);
    CancellaCroce(dbc, cancella);
    closeDatabase(dbc);
}

void CancellaCroce(DrawingControl& dbc, bool cancella) {
    for (const char* id : {"z", "w"}) {
        dbc.Seek(QStringLiteral("E") + QLatin1String(id));
        if (dbc.Found()) {
            if (cancella) {
                // DrawEntity is given the id while the entity's record still exists, so it has to
                // come before the deletion.
                dbc.DrawEntity(QLatin1String(id), -256);
            }
            dbc.DeleteRecord();
        }
    }
    dbc.Pack();
}

} // namespace DrawingRecords
