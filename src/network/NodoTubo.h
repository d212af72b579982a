#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>

// What a pipe end touches, as DatiTubi.TipoNodoI and TipoNodoF store it.
enum class CodiceTipoNodo : std::int16_t {
    Spezzatura = 0,          // where a pipe was cut in two (also a converted job's ends): the other piece
    PuntoLibero = 1,         // a free point: id "-1", database "*"
    AttaccoAbbinato = 2,     // a unit heater's attachment reached in paired mode
    AttaccoVentilaro = 3,    // a unit heater's attachment
    Centrale = 4,            // the boiler room
    SuTuboAndataRitorno = 5, // a point on a supply-and-return pipe: the pipe's id
    SuTuboAndata = 6,        // a point on a supply pipe
    SuTuboRitorno = 7,       // a point on a return pipe
    AttaccoUSP = 8,          // a door unit's attachment
};

// A node of the pipe being drawn or connected: what it is and where it lies.
struct NodoTubo {
    QString IdGraficoNodo; // boiler room, attachment or pipe id; "-1" for a free point
    QString DBGraficoNodo; // "DBCMain", "DBCTermo", or "*" for a free point
    CodiceTipoNodo TipoNodo = CodiceTipoNodo::Spezzatura;
    std::int16_t NumeroVentilaroNodo = 0;
    // Two points kept as number texts by the multiple connection: node 0 the ends of the picked pipe
    // line, node 1 the connection point.
    QString XPrimoPunto, YPrimoPunto, XSecondoPunto, YSecondoPunto;
    QString LayerNodo; // layer of the pipe a node of kinds 5 to 7 lies on
    // A node of kinds 5 to 7 that a pipe command took: where the click was. The pipe it lies on is split
    // there when the new pipe is stored, not before, so that a pipe left undrawn leaves it whole.
    std::optional<QPointF> PuntoSpezzatura;
};
