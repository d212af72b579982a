/*
 * Fills the export database from the drawing databases through one cursor walk, perOgniEntita,
 * which calls a visitor on each entity record. The visitors split the current record's DESCR into
 * a kind and a block id, turn the id into a block name and append the matching insert, text or
 * line. Blocks and text styles have to be defined before the copies that refer to them by name.
 * Polygons take two separate calls, one reading them into memory and one writing them, so the
 * target may be replaced in between.
 */
#include "reports/DatabaseDxf.h"

#include "drawing/DrawingCursor.h"
#include "drawing/GeometriaBlocchi.h"
#include "platform/cad/DrawingStore.h"

#include <functional>

namespace DatabaseDxf {
namespace {

using DrawingCursor::field;
using DrawingCursor::inSection;

const QString SezioneEntita = QStringLiteral("E");
const QString StileNumeri = QStringLiteral("NUMERITERMO");

// Visits every entity record of the open database in key order; nothing when it holds none.
void perOgniEntita(DrawingStore& dbc, const std::function<void()>& visita) {
    // Seek lands on the first record of the section, and the loop ends at the first record of
    // another section or at the end of the table. The visitor must leave this cursor where it is,
    // since Skip(1) counts from there; writing to another store does not disturb the walk.
    dbc.Seek(SezioneEntita);
    if (!dbc.Found()) {
        return;
    }
    while (dbc.GetField(QStringLiteral("SECTION")).trimmed() == SezioneEntita && !dbc.Eof()) {
        visita();
        dbc.Skip(1);
    }
}

// The kind of the current entity ("INSERT", "LINE", "TEXT", ...) and an insert's block id.
QString tipo(const DrawingStore& dbc) {
    // Six characters hold the kind and the rest the block id: "INSERT12" gives "INSERT" here and
    // "12" in idBlocco. A polygon reads as "POLYGO", so it matches none of the kinds compared with
    // this result.
    return dbc.GetField(QStringLiteral("DESCR")).left(6).trimmed();
}
QString idBlocco(const DrawingStore& dbc) {
    return dbc.GetField(QStringLiteral("DESCR")).mid(6).trimmed();
}

// The name of the block an id stands for, in the order the ids are compared; empty when none.
QString nomeBlocco(const QString& id, std::initializer_list<std::pair<const QString*, const char*>> mappa) {
    if (id.isEmpty()) {
        return {};
    }
    // The first match wins, so the order of the pairs decides if two blocks share an id. An empty
    // candidate matches nothing.
    for (const auto& [candidato, nome] : mappa) {
        if (!candidato->isEmpty() && *candidato == id) {
            return QLatin1String(nome);
        }
    }
    return {};
}

// The current entity as an insert of `nome` at its own point, scale and rotation.
void copiaInserimento(DrawingStore& dxf, const DrawingStore& sorgente, const QString& nome) {
    // The same fields change meaning with the kind: for an insert VX2 and VY2 are the scales and
    // RAD the rotation, while copiaTesto reads RAD as the height and VX2 as the rotation.
    dxf.InsertBlock(QString(), nome, field(sorgente, "VX1"), field(sorgente, "VY1"), field(sorgente, "VX2"),
                    field(sorgente, "VY2"), field(sorgente, "RAD"), QString());
}

// The current entity as a centred text: its position, height (RAD), rotation (VX2) and TEXT.
void copiaTesto(DrawingStore& dxf, const DrawingStore& sorgente) {
    dxf.SetCurrentTextStyle(StileNumeri);
    dxf.AddText(QString(), field(sorgente, "VX1"), field(sorgente, "VY1"), QStringLiteral("C"),
                field(sorgente, "RAD"), 0, field(sorgente, "VX2"), sorgente.GetField(QStringLiteral("TEXT")));
}

} // namespace

const std::vector<QString>& NomiBlocchiEsportati() {
    static const std::vector<QString> nomi = [] {
        std::vector<QString> n;
        for (const GeometriaBlocchi::Blocco* b : GeometriaBlocchi::Simboli()) {
            n.push_back(QLatin1String(b->nome));
        }
        // PILASTRO and CENTRALE are listed although they are defined only after an import, because
        // that is also when background names must keep clear of them.
        for (const auto* b :
             {&GeometriaBlocchi::Attacco(), &GeometriaBlocchi::Pilastro(), &GeometriaBlocchi::Centrale()}) {
            n.push_back(QLatin1String(b->nome));
        }
        return n;
    }();
    return nomi;
}

const std::vector<QString>& NomiStiliEsportati() {
    static const std::vector<QString> nomi{QStringLiteral("NUMERIANDATA"), QStringLiteral("NUMERIRITORNO"),
                                           StileNumeri};
    return nomi;
}

std::vector<PoligonoDxf> LeggiPoligoniPerDxf(DrawingStore& main) {
    // The ids first, then each polygon's vertices: one cursor, so that the walk never loses its place.
    QStringList ids;
    perOgniEntita(main, [&] {
        // Seven characters are compared here, because the six that tipo() takes would cut the word
        // short.
        if (main.GetField(QStringLiteral("DESCR")).left(7).trimmed() == QLatin1String("POLYGON")) {
            ids.push_back(main.CurrentId().trimmed());
        }
    });
    std::vector<PoligonoDxf> poligoni;
    for (const QString& id : ids) {
        if (id.isEmpty()) {
            continue;
        }
        // A polygon's vertex records are found under "P" plus its id and read as one run, which
        // ends where the id or the section changes.
        main.Seek(QStringLiteral("P") + id);
        if (!main.Found()) {
            continue;
        }
        PoligonoDxf p;
        p.ID = id;
        while (inSection(main, QStringLiteral("P")) && main.CurrentId().trimmed() == id) {
            p.Vertici.push_back({field(main, "VX1"), field(main, "VY1"), id});
            main.Skip(1);
        }
        if (!p.Vertici.empty()) {
            poligoni.push_back(std::move(p));
        }
    }
    return poligoni;
}

void ScriviPoligoniDxf(DrawingStore& dxf, const std::vector<PoligonoDxf>& poligoni) {
    if (poligoni.empty()) {
        return;
    }
    dxf.SetCurrentLayer(QLatin1String(LayerSimboli));
    for (const PoligonoDxf& p : poligoni) {
        dxf.BeginPolygon(QString(), 7, QString());
        for (const VerticeDxf& v : p.Vertici) {
            dxf.AddVertex(v.X, v.Y);
        }
    }
}

void DefinisciBlocchiDxf(DrawingStore& dxf, bool sfondoImportato) {
    using namespace GeometriaBlocchi;
    for (const Blocco* simbolo : Simboli()) {
        DefinisciSimbolo(dxf, *simbolo);
    }
    // The next blocks keep the layer the symbols left current (LineeVentilari).
    DefinisciBlocco(dxf, Attacco());
    if (sfondoImportato) {
        DefinisciBlocco(dxf, Pilastro());
        DefinisciBlocco(dxf, Centrale());
        DefinisciStileTesto(dxf, QStringLiteral("NUMERIANDATA"));
        DefinisciStileTesto(dxf, QStringLiteral("NUMERIRITORNO"));
    }
    DefinisciStileTesto(dxf, StileNumeri);
}

void CopiaSimboliVentilari(DrawingStore& dxf, DrawingStore& termo, const IdBlocchi& ids) {
    dxf.SetCurrentLayer(QLatin1String(LayerSimboli));
    perOgniEntita(termo, [&] {
        if (tipo(termo) != QLatin1String("INSERT")) {
            copiaTesto(dxf, termo);
            return;
        }
        // The ids are those of the source database, so the insert is carried over by block name,
        // under which DefinisciBlocchiDxf has defined it in the export.
        const QString nome = nomeBlocco(idBlocco(termo), {{&ids.termostriscia, "TERMOSTRISCIA"},
                                                          {&ids.ventorSoffitto, "VENTILAROSC"},
                                                          {&ids.ventorSoffittoTarvo, "VENTILAROSA"},
                                                          {&ids.ventorParete, "VENTILAROP"},
                                                          {&ids.ventorUSP, "VENTILAROSBP"},
                                                          {&ids.attacco, "ATTACCO"}});
        if (!nome.isEmpty()) {
            copiaInserimento(dxf, termo, nome);
        }
    });
}

void CopiaPilastriELinee(DrawingStore& dxf, DrawingStore& main, const IdBlocchi& ids) {
    dxf.SetCurrentLayer(QLatin1String(LayerSimboli));
    perOgniEntita(main, [&] {
        const QString t = tipo(main);
        if (t == QLatin1String("INSERT")) {
            const QString nome =
                nomeBlocco(idBlocco(main), {{&ids.pilastro, "PILASTRO"}, {&ids.centrale, "CENTRALE"}});
            if (!nome.isEmpty()) {
                copiaInserimento(dxf, main, nome);
            }
        } else if (t == QLatin1String("LINE")) {
            dxf.AddLine(QString(), field(main, "VX1"), field(main, "VY1"), field(main, "VX2"),
                        field(main, "VY2"));
            // Sets the colour on the line just added, so no other record of dxf may become current
            // between the two calls.
            dxf.SetField(QStringLiteral("ECOLOR"), main.GetField(QStringLiteral("ECOLOR")));
        } else if (t == QLatin1String("TEXT")) {
            copiaTesto(dxf, main);
        }
    });
}

} // namespace DatabaseDxf
