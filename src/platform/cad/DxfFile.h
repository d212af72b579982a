#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <set>
#include <vector>

class DrawingStore;
class DrawingTable;

// A DXF drawing as the drawing control understands it, read through dxflib: layers, text styles,
// blocks and the entities it can hold. Arcs become chains of lines; ellipses, splines, hatches,
// dimensions, solids and images are left out.
struct DxfEntity {
    enum Kind { Line, Polyline, Polygon, Circle, Point, Text, Insert };
    Kind kind = Line;
    QString layer;
    int colour = 256;   // 256 by layer, 0 by block, else the colour index
    int lineCode = 256; // 256 by layer, else the control's line code
    std::vector<QPointF> points;
    double radius = 0;   // circle
    double height = 0;   // text
    double rotation = 0; // text and insert, degrees
    double scaleX = 1, scaleY = 1;
    bool centred = false;
    QString text;  // text
    QString block; // insert
    QString style; // text
};

struct DxfModel {
    struct Layer {
        QString name;
        int colour = 7;
        int lineCode = 0;
        bool hidden = false;
    };
    struct Style {
        QString name;
        QString font;
    };
    struct Block {
        QString name;
        QPointF base;
        std::vector<DxfEntity> entities;
    };
    std::vector<Layer> layers;
    std::vector<Style> styles;
    std::vector<Block> blocks;
    std::vector<DxfEntity> entities;
};

namespace DxfFile {

// Files larger than this are refused before they are read.
inline constexpr qint64 MaxFileBytes = 256LL * 1024 * 1024;

// Reads a DXF file; a missing, unreadable, binary, DWG, oversized or malformed file fails with an
// AppError naming the file.
DxfModel read(const QString& path);
DxfModel readBytes(const QByteArray& content, const QString& nameForMessages);

// Replaces the content of the database open in the store with the drawing, in one step: the drawing
// is built whole in a scratch database with the store's own members, then takes the place of every
// record, so a failure half-way changes nothing:
//   LAYER -> DefineLayer (colour, line code from the linetype; off or frozen -> HideLayer), layer "0" first;
//   STYLE -> DefineTextStyle (font file, 400, 0, 1.0);
//   BLOCK -> BeginBlock ... EndBlock, members relative to the block's base point (model and paper
//            space are not blocks);
//   LINE -> AddLine; POINT -> AddPoint; CIRCLE -> AddCircle;
//   ARC and open LWPOLYLINE/POLYLINE -> lines sharing one id (arcs as chords of at most 10 degrees);
//   closed LWPOLYLINE/POLYLINE -> BeginPolygon code 7 with its vertices (bulges drawn straight);
//   TEXT and MTEXT -> AddText, "C" when centred, else "L" (MTEXT formatting codes removed);
//   INSERT -> InsertBlock with its scale and rotation (inserts of unknown blocks are left out);
//   colour 256 by layer, 0 by block, otherwise the colour index; linetype BYLAYER -> 256.
// Names longer than DESCR and texts longer than TEXT are shortened to fit.
void importInto(DrawingStore& store, const DxfModel& model);

// The import above in steps, for a reader that takes the drawing's entities one at a time and keeps
// only what it makes of them (a background keeps their shapes): the constructor defines the layers,
// text styles and blocks in the open database, as importInto does; add then adds one entity of the
// model's list, as importInto adds it.
class Importer {
public:
    Importer(DrawingStore& store, const DxfModel& model);
    void add(const DxfEntity& entity);

private:
    DrawingStore& store_;
    std::set<QString> defined_; // the blocks defined: inserts of any other are left out
    std::set<QString> styles_;
};

// Writes the table (layers, text styles, blocks, entities) as a DXF file readable by any DXF reader.
// The file appears whole or not at all.
void write(const DrawingTable& table, const QString& path);

} // namespace DxfFile
