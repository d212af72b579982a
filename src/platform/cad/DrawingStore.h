#pragma once

#include "platform/cad/DrawingTable.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// The store half of the drawing control: the members the program calls to open, walk, change and
// create records of a drawing database, under the control's own names. It holds no widget: dialogs
// use it as their hidden control and the plan's commands run on it in tests without a window; the
// canvas (the view half) attaches to a store and reads the open table.
//
// One database is open at a time. Its table is shared with every other control of the process that
// opens the same path; the cursor, the current layer, colour, line style and text style belong to
// this control (the current settings survive closing and reopening). Changes stay in memory until
// the database is closed, replaced or written with FlushDrawingDb; a database whose writes are
// deferred (DrawingTableCache::setWriteDeferred) is not written by closing it.
//
// Record conventions kept by the creation members:
// - L (layer): ID its number (order of definition from 0), DESCR name, ECOLOR colour, ELINE line code,
//   TEXT "H" while the layer is hidden. A new database holds layer "0" (colour 7, line code 0).
// - N (block definition): ID generated, DESCR name, LAYER the layer current at BeginBlock.
// - E (entity) and B (block member, ID = the block's id): LAYER the layer number, DESCR the kind
//   padded to 10 characters and its parameter, ECOLOR and ELINE the current colour and line style.
//   LINE VX1 VY1 VX2 VY2; CIRCLE VX1 VY1 RAD; POINT VX1 VY1;
//   TEXT (parameter: justification letter then the text style's id) VX1 VY1 position, RAD height,
//   VX2 rotation, VY2 the argument after the height, TEXT the text;
//   INSERT (parameter: the block's id) VX1 VY1 point, VX2 VY2 scale, RAD rotation, TEXT the text;
//   POLYGON (parameter: the code) TEXT the text, vertices in P records.
// - P (vertex): ID the polygon's id, LAYER the polygon's, VX1 VY1.
// - S (text style): ID generated, DESCR name, TEXT font, VX1 weight, VY1 and VX2 the two further values.
class DrawingStore {
public:
    DrawingStore();
    virtual ~DrawingStore();
    DrawingStore(const DrawingStore&) = delete;
    DrawingStore& operator=(const DrawingStore&) = delete;

    // --- database ---
    void SelectWorkArea(int area);
    // Opens the database at the path (folder/NAME, no extension) in place of the open one (whose
    // changes are written first); an empty path only closes.
    void OpenDrawingDb(const QString& path);
    // Opens the database at the path to read it: the same shared table, changes of other controls not
    // yet written included, but closing it writes nothing, so a reader never puts another control's
    // pending changes on disk.
    void OpenDrawingDbForReading(const QString& path);
    // Replaces any database at the path with an empty one holding layer "0", and leaves it open.
    void CreateDrawingDb(const QString& path, int size = 50);
    // Opens an empty database held only in memory (no layer, no files), to build a drawing whole
    // before it takes the place of another's content; its ids start after `idCounter`.
    void OpenScratchDb(std::uint64_t idCounter = 1);
    // Puts the records of `built` (a scratch database) in place of the open database's, in one step;
    // the id counter keeps the larger of the two, so no id is ever given twice. The cursor goes to the
    // top, and the change is written when the database is closed.
    void ReplaceContentWith(const DrawingStore& built);
    // The same for a scratch database no one else holds: its records move over instead of being
    // copied, and `built` is left closed.
    void ReplaceContentWith(DrawingStore&& built);
    // Makes room in the open database for that many records in all (before a large import).
    void reserveRecords(std::size_t records);
    // Drops the records from `first` on (0-based, the last ones added); the cursor goes to the top.
    void dropRecordsFrom(DrawingTable::RecNo first);
    // Writes the open database's pending changes to its files now (before its files are copied).
    void FlushDrawingDb();
    // Writes the pending changes of every database loaded in the process.
    static void FlushAllDrawingDbs();
    bool isOpen() const { return table_ != nullptr; }
    const QString& openPath() const { return path_; }
    // How many times the database at the path was opened in this control (OpenDrawingDb, also to read)
    // since the counts were last cleared: how a benchmark or a test sees what one step of the user costs
    // in opens of each drawing.
    int openCount(const QString& path) const { return openCounts_.value(path); }
    void clearOpenCounts() { openCounts_.clear(); }

    // --- cursor ---
    void UseKeyOrder();    // key order (SECTION, ID, creation order); moves to its first record
    void UseRecordOrder(); // record order; moves to record 1
    // A letter alone: the first record of that section; a letter and an id: the first record with
    // exactly that id. On failure Found is false and Eof true.
    void Seek(const QString& key);
    bool Found() const { return found_; }
    void Skip(int count = 1);
    bool Eof() const;
    long RecordNumber() const; // 1-based; RecordCount + 1 at the end
    void GoToRecord(long number);
    long RecordCount() const; // records marked for deletion count until Pack
    // The field of the current record (name without regard to case), without its padding blanks,
    // except LAYER which comes padded to 10 characters; empty texts at the end of the database.
    QString GetField(const QString& name) const;
    void SetField(const QString& name, const QString& value);
    void DeleteRecord();
    void Pack();
    QString CurrentId() const;

    // --- creation (the new record becomes current; an empty id gets a new one) ---
    void DefineLayer(const QString& name, int colour, int lineCode);
    void SetCurrentLayer(const QString& name);
    void SetCurrentColor(int colour);
    void SetCurrentLineStyle(int lineStyle);
    void AddPoint(const QString& id, double x, double y);
    void AddLine(const QString& id, double x1, double y1, double x2, double y2);
    void AddCircle(const QString& id, double x, double y, double radius);
    void AddText(const QString& id, double x, double y, const QString& justification, double height,
                 double spacing, double rotation, const QString& text);
    // Texts that differ only in their point and text, each added as AddText adds one with an empty id,
    // in the order given: the node numbers of a network, thousands at once, with the layer, the text
    // style and the shared fields worked out once.
    struct PlacedText {
        double x = 0;
        double y = 0;
        QString text;
    };
    void AddTexts(const QString& justification, double height, double spacing, double rotation,
                  const std::vector<PlacedText>& texts);
    void InsertBlock(const QString& id, const QString& block, double x, double y, double scaleX,
                     double scaleY, double rotation, const QString& text);
    void BeginPolygon(const QString& id, int code, const QString& text);
    void AddVertex(double x, double y);
    void BeginBlock(const QString& name);
    void EndBlock();
    void DefineTextStyle(const QString& name, const QString& font, int weight, double italic,
                         double widthFactor);
    void SetCurrentTextStyle(const QString& name);
    // Layer visibility, stored with the layer; a name that is not a layer is ignored.
    void ShowLayer(const QString& name);
    void HideLayer(const QString& name);

    // --- for the view half ---
    struct LayerInfo {
        QString number;
        QString name;
        int colour = 7;
        int lineCode = 0;
        bool visible = true;
    };
    std::vector<LayerInfo> layers() const;
    // The open table (null when none is open), to read records for drawing.
    const DrawingTable* table() const { return table_.get(); }
    // The same, held: a view that paints it later keeps it.
    std::shared_ptr<const DrawingTable> sharedTable() const { return table_; }
    const QString& currentLayer() const { return currentLayer_; }
    // The current record (NoRecord at the end), and making a record current: the view's searches
    // (nearest entity, entities inside a polygon) leave what they find as the current record.
    DrawingTable::RecNo currentRecord() const;
    void setCurrentRecord(DrawingTable::RecNo rec);

protected:
    // For the view half's searches: makes a record current (NoRecord: none) and sets Found.
    void setSearchResult(DrawingTable::RecNo rec);

private:
    DrawingTable& openTable() const;
    DrawingTable::RecNo requireRecord() const;
    void closeDrawingDb();
    void replaceContent(DrawingTable content);
    void attach(std::shared_ptr<DrawingTable> table, const QString& path);
    void goTop();
    void moveTo(DrawingTable::RecNo rec);
    void syncCursor() const;
    DrawingTable::RecNo findNamed(char section, const QString& name) const;
    QByteArray layerNumber();    // of the current layer, defined when first used
    QString textStyleId() const; // of the current text style; empty when it is not defined
    // An entity's fields from the current layer, colour and line style and its kind, in the entity
    // section; the caller adds its id and geometry.
    DrawingTable::Values entityValues(const QString& kind, const QString& parameter);
    DrawingTable::RecNo addEntity(const QString& id, const QString& kind, const QString& parameter,
                                  std::initializer_list<std::pair<DrawingField, QString>> values);
    void setLayerHidden(const QString& name, bool hidden);
    void endPolygon();

    std::shared_ptr<DrawingTable> table_;
    QString path_;
    bool readOnly_ = false; // opened for reading: closing writes nothing
    QHash<QString, int> openCounts_;
    int workArea_ = 1;

    // Cursor; refreshed when the table changed under it (another control packed the shared table).
    bool keyOrder_ = true;
    bool found_ = false;
    mutable DrawingTable::RecNo rec_ = DrawingTable::NoRecord;
    mutable std::size_t pos_ = DrawingTable::NoPosition; // key position of rec_, valid at posVersion_
    mutable std::uint64_t posVersion_ = 0;
    mutable std::uint64_t generation_ = 0;

    // Current settings for the records created next.
    QString currentLayer_ = QStringLiteral("0");
    int currentColor_ = 256;
    int currentLineStyle_ = 256;
    QString currentTextStyle_;
    QByteArray blockId_;   // while a block is being defined
    QByteArray polygonId_; // while vertices may be added
    QByteArray polygonLayer_;
    // The current layer's number, valid for this table and layer version.
    std::weak_ptr<DrawingTable> layerCacheTable_;
    std::uint64_t layerCacheVersion_ = 0;
    QString layerCacheName_;
    QByteArray layerCacheNumber_;
};
