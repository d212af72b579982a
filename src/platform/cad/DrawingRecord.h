#pragma once

#include <QString>
#include <array>
#include <optional>

// The record of a drawing database: twelve text fields of fixed byte width (UTF-8), stored exactly as a
// dBase III row so that the file on disk is a copy of memory: one delete-flag byte (' ' or '*') then
// the fields, each padded with blanks to its width.
enum class DrawingField : int { Section, Id, Layer, Descr, VX1, VY1, VX2, VY2, Rad, Text, EColor, ELine };

inline constexpr int DrawingFieldCount = 12;

struct DrawingFieldSpec {
    const char* name; // upper-case, as written in the file's field descriptors
    int width;        // bytes
    int offset;       // from the start of the row (the delete flag is byte 0)
};

inline constexpr std::array<DrawingFieldSpec, DrawingFieldCount> DrawingFields{{
    {"SECTION", 1, 1},
    {"ID", 10, 2},
    {"LAYER", 10, 12},
    {"DESCR", 40, 22},
    {"VX1", 20, 62},
    {"VY1", 20, 82},
    {"VX2", 20, 102},
    {"VY2", 20, 122},
    {"RAD", 20, 142},
    {"TEXT", 254, 162},
    {"ECOLOR", 6, 416},
    {"ELINE", 6, 422},
}};

inline constexpr int DrawingRecordLength = 428; // delete flag + the widths above
inline constexpr int DrawingIdWidth = 10;
inline constexpr int DrawingKindWidth = 10; // DESCR: the kind padded to 10, then its parameter

inline constexpr const DrawingFieldSpec& drawingFieldSpec(DrawingField field) {
    return DrawingFields[static_cast<int>(field)];
}

// The field of that name, without regard to case (the program writes "Layer", "id", "descr" ...).
std::optional<DrawingField> drawingFieldByName(const QString& name);

// Section letters of the records.
namespace DrawingSection {
inline constexpr char Layer = 'L';
inline constexpr char Block = 'N';
inline constexpr char BlockMember = 'B';
inline constexpr char Entity = 'E';
inline constexpr char Vertex = 'P';
inline constexpr char TextStyle = 'S'; // our own: text styles are records too, so they travel with the file
} // namespace DrawingSection
