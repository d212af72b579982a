#pragma once

#include "network/core/TrattoRete.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// Pipe networks as the analysis leaves them before they are shaped: one segment per drawn pipe, each
// with its pipe's id, its lines, its length and bends counted, its ends joined to its neighbours', and a
// flow and a unit's drop on the segments that end at a unit. Sizes and seeds are arguments; the same
// seed gives the same network on any machine.
struct GeneratedNetwork {
    std::unique_ptr<TrattiDalNodo> radice;        // one root segment, at the boiler room
    QHash<QString, std::vector<LineaTubo>> linee; // the lines of each pipe, in drawing order
    std::int32_t tratti = 0;                      // segments made
    std::int32_t terminali = 0;                   // of which end at a unit

    // The lookup a recount of bends takes.
    LineeDelTubo lineeDelTubo() const;
    TrattoRete& primo() const { return radice->Item(1); }
    // Sets TipoDiTratto of every segment: 2 supply network, 3 return network.
    void setNetwork(std::int16_t tipoDiTratto);
};

// A single run of `segments` pipes joined end to end, the last ending at a unit.
GeneratedNetwork makeChain(std::int32_t segments, std::uint32_t seed);

// A main running away from the boiler room with a branch to a unit every few metres: about `segments`
// segments, each main step drawn as one or two pipes (so some of the main merges), each branch one pipe.
GeneratedNetwork makeComb(std::int32_t segments, std::uint32_t seed);

// A balanced binary tree of about `segments` segments: every node splits in two down to the units.
GeneratedNetwork makeBinaryTree(std::int32_t segments, std::uint32_t seed);

// An irregular network of about `segments` segments in `roots` root segments: every node has two to
// four children, each of which ends at a unit with an even chance, down to the size asked.
GeneratedNetwork makeRandomTree(std::int32_t segments, std::uint32_t seed, std::int32_t roots = 1);

// The catalogue of the tee worked by hand in the sizing and calculation tests: inner diameters 16.0,
// 21.6, 27.3, 35.9 and 41.8 mm, ids 1 to 5, all of formula 1, named "DN<id>" and "Tubo <id>".
std::vector<TuboCatalogo> catalogoTee();
