#include "drawing/DatabaseGrafici.h"

#include "core/JobFiles.h"
#include "drawing/GeometriaBlocchi.h"
#include "platform/cad/DrawingStore.h"

#include <QFileInfo>
#include <QStringList>

namespace DatabaseGrafici {
namespace {

using namespace GeometriaBlocchi;

const QString Layer0 = QStringLiteral("0");
const QString LayerLineeVentilari = QStringLiteral("LineeVentilari");

void crea(DrawingStore& dbc, const QString& path) {
    dbc.SelectWorkArea(1);
    dbc.CreateDrawingDb(path, 50);
}

void apri(DrawingStore& dbc, const QString& path) {
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(path);
}

void chiudi(DrawingStore& dbc) {
    dbc.OpenDrawingDb(QString());
}

} // namespace

BlocchiMain CreaDatabaseMain(DrawingStore& dbc, const QString& path) {
    struct DefinizioneLayer {
        int colore;
        int linea;
    };
    // Colour and line code of each layer of LayerMain, in the same order.
    static constexpr DefinizioneLayer definizioni[] = {{1, 0}, {7, 3}, {6, 0}, {10, 0}, {3, 0},
                                                       {7, 0}, {5, 2}, {6, 2}, {4, 2},  {8, 2},
                                                       {6, 1}, {4, 1}, {7, 1}};
    static_assert(std::size(definizioni) == std::size(LayerMain));

    crea(dbc, path);
    for (std::size_t i = 0; i < std::size(LayerMain); ++i) {
        dbc.DefineLayer(QLatin1String(LayerMain[i]), definizioni[i].colore, definizioni[i].linea);
    }
    chiudi(dbc);

    BlocchiMain blocchi;
    apri(dbc, path);
    dbc.SetCurrentLayer(QStringLiteral("PILASTRO"));
    blocchi.pilastro = DefinisciBlocco(dbc, Pilastro());
    chiudi(dbc);

    apri(dbc, path);
    dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
    blocchi.centrale = DefinisciBlocco(dbc, Centrale());

    DefinisciStileTesto(dbc, QStringLiteral("STILE1"));
    DefinisciStileTesto(dbc, QStringLiteral("NUMERIANDATA"));
    DefinisciStileTesto(dbc, QStringLiteral("NUMERIRITORNO"));
    chiudi(dbc);
    return blocchi;
}

namespace {

// The working database's layers and ghost blocks that the open database lacks, defined in the order a
// new database has them. Gives whether any was missing.
bool definisciAppoggio(DrawingStore& dbc) {
    QStringList layer;
    for (const DrawingStore::LayerInfo& l : dbc.layers()) {
        layer << l.name;
    }
    QStringList blocchi;
    dbc.UseKeyOrder();
    for (dbc.Seek(QStringLiteral("N"));
         !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("N"); dbc.Skip(1)) {
        blocchi << dbc.GetField(QStringLiteral("DESCR")).trimmed();
    }
    bool aggiunto = false;
    const struct {
        QString nome;
        int colore, linea;
    } definizioni[] = {
        {QStringLiteral("LINEA"), 1, 0}, {QStringLiteral("CROCE"), 3, 0}, {LayerLineeVentilari, 7, 1}};
    for (const auto& d : definizioni) {
        if (!layer.contains(d.nome)) {
            dbc.DefineLayer(d.nome, d.colore, d.linea);
            aggiunto = true;
        }
    }
    // The ghost of the boiler room is its outline alone: no connection point to snap to.
    if (!blocchi.contains(QLatin1String(Centrale().nome))) {
        dbc.SetCurrentLayer(Layer0);
        dbc.BeginBlock(QLatin1String(Centrale().nome));
        AggiungiMembri(dbc, Centrale().contorno);
        dbc.EndBlock();
        aggiunto = true;
    }
    for (const Blocco* s : Simboli()) {
        if (!blocchi.contains(QLatin1String(s->nome))) {
            DefinisciSimbolo(dbc, *s);
            aggiunto = true;
        }
    }
    // The working database's changes stay in memory when it is closed: its blocks are written now,
    // so a crash before the window closes does not leave the moves without them.
    if (aggiunto) {
        dbc.FlushDrawingDb();
    }
    return aggiunto;
}

} // namespace

void CreaDatabaseAppoggio(DrawingStore& dbc, const QString& path) {
    crea(dbc, path);
    definisciAppoggio(dbc);
    chiudi(dbc);
}

bool CompletaDatabaseAppoggio(DrawingStore& dbc, const QString& path) {
    if (!QFileInfo::exists(JobFiles::dbfPath(path))) {
        CreaDatabaseAppoggio(dbc, path);
        return true;
    }
    apri(dbc, path);
    const bool aggiunto = definisciAppoggio(dbc);
    chiudi(dbc);
    return aggiunto;
}

void CreaDatabaseGrid(DrawingStore& dbc, const QString& path) {
    crea(dbc, path);
    dbc.DefineLayer(Layer0, 3, 0);
    chiudi(dbc);
}

BlocchiTermo CreaDatabaseTermo(DrawingStore& dbc, const QString& path) {
    crea(dbc, path);
    dbc.DefineLayer(Layer0, 7, 0);
    dbc.DefineLayer(QStringLiteral("NUMERITERMOSTRISCE"), 7, 1);
    dbc.DefineLayer(LayerLineeVentilari, 7, 1);

    BlocchiTermo ids;
    QString* const destinazioni[] = {&ids.termostriscia, &ids.ventorSoffitto, &ids.ventorSoffittoTarvo,
                                     &ids.ventorParete, &ids.ventorUSP};
    static_assert(std::size(destinazioni) == 5);
    for (std::size_t i = 0; i < Simboli().size(); ++i) {
        *destinazioni[i] = DefinisciSimbolo(dbc, *Simboli()[i]);
    }

    // ATTACCO is begun with no layer chosen, so its members land on the layer still current
    // (LineeVentilari).
    ids.attacco = DefinisciBlocco(dbc, Attacco());

    DefinisciStileTesto(dbc, QStringLiteral("NUMERITERMO"));
    ids.stileTesto = dbc.CurrentId().trimmed();
    chiudi(dbc);
    return ids;
}

} // namespace DatabaseGrafici
