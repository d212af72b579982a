#pragma once

#include "core/UnsetVector.h"
#include "platform/cad/DrawingRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

// The memory of a table's rows: unset when grown (UnsetAllocator), and a block of a large plan laid in
// large pages where the system offers them. Tens of megabytes in 4 KB pages cost thousands of page
// faults each time the rows are read from a file or outgrow their block (the node numbers of a large
// network written at once), a noticeable part of both. Only the whole large pages inside the block are
// asked for; a refusal changes nothing.
struct DrawingRowsAllocator : UnsetAllocator<char> {
    template <class U> struct rebind {
        static_assert(std::is_same_v<U, char>, "rows are bytes");
        using other = DrawingRowsAllocator;
    };
    DrawingRowsAllocator() = default;
    char* allocate(std::size_t n);
    // The library's vector compares allocators: all of ours share one heap.
    bool operator==(const DrawingRowsAllocator&) const { return true; }
};

// One drawing database in memory: the rows in record order (exactly the dBase rows), the key index
// (SECTION, then ID, then creation order) and the id counter. It knows nothing of files or cursors:
// the codec loads and writes it, each control instance keeps its own cursor on it, and several
// controls may share one table.
class DrawingTable {
public:
    // The rows' bytes. Growing the vector leaves the new bytes unset: a file's rows are read straight
    // into it, without first filling the pages of a large plan (the fill cost a third of an open).
    using Rows = std::vector<char, DrawingRowsAllocator>;
    using RecNo = std::uint32_t; // 0-based record number
    static constexpr RecNo NoRecord = UINT32_MAX;
    static constexpr std::size_t NoPosition = SIZE_MAX;
    using Values = std::array<QByteArray, DrawingFieldCount>; // UTF-8, without padding

    DrawingTable() = default;

    // --- records ---
    RecNo size() const { return static_cast<RecNo>(rows_.size() / DrawingRecordLength); }
    bool isDeleted(RecNo rec) const { return row(rec)[0] == '*'; }
    void setDeleted(RecNo rec, bool deleted);
    // The field's bytes without the trailing blanks of the padding.
    QByteArray rawField(RecNo rec, DrawingField field) const;
    // The same bytes read in place, valid until the table changes.
    QByteArrayView fieldView(RecNo rec, DrawingField field) const;
    QString field(RecNo rec, DrawingField field) const { return QString::fromUtf8(rawField(rec, field)); }
    double number(RecNo rec, DrawingField field) const;
    // Writes a field; a value longer than the field is refused (error), never cut. A change of SECTION
    // or ID moves the record in the key index.
    void setField(RecNo rec, DrawingField field, const QString& value);
    // Appends a record (not deleted) and places it in the key index after the records of its key.
    RecNo append(const Values& values);
    // Makes room for that many records in all, so a large drawing built record by record is not
    // copied again at every growth.
    void reserve(RecNo records);
    // Drops the records from `count` on (the last ones appended), as if they had never been added;
    // the id counter keeps going, so their ids are not given again.
    void truncate(RecNo count);
    // Removes the records marked deleted; the others keep their relative order.
    void pack();
    // Empties the table (a database created anew).
    void clear();

    // --- key index ---
    std::size_t indexSize() const { return index_.size(); }
    RecNo atPosition(std::size_t pos) const { return index_[pos]; }
    std::size_t positionOf(RecNo rec) const;
    // First position of the section (letter alone) or of the exact id in it; NoPosition when absent.
    std::size_t seek(char section) const;
    std::size_t seek(char section, const QByteArray& id) const;
    // Positions [first, last) of the records of that section, in key order.
    std::pair<std::size_t, std::size_t> sectionRange(char section) const;
    // Positions [first, last) of the records with that section and id, in creation order.
    std::pair<std::size_t, std::size_t> keyRange(char section, const QByteArray& id) const;
    // The same for many ids, in their order (an id may come more than once): one walk through the
    // section for all of them instead of two searches across the whole index for each.
    std::vector<std::pair<std::size_t, std::size_t>> keyRanges(char section,
                                                               const std::vector<QByteArray>& ids) const;

    // --- ids ---
    // A new id: the counter written zero-padded to the ID width, so key order is creation order.
    QByteArray nextId();
    std::uint64_t idCounter() const { return counter_; }
    // Sets the counter as read from a file; it never goes below the largest numeric id + 1.
    void setIdCounter(std::uint64_t counter);

    // --- state ---
    bool isDirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }
    // Changes whenever record numbers change meaning (pack, clear, load): cursors of other controls
    // sharing the table go back to the top.
    std::uint64_t generation() const { return generation_; }
    // Changes whenever positions in the key index move.
    std::uint64_t indexVersion() const { return indexVersion_; }
    // Changes whenever a layer record may have changed (so a control can cache layer lookups).
    std::uint64_t layerVersion() const { return layerVersion_; }
    // Changes whenever a record other than a layer may have changed, or records were added, removed or
    // renumbered; no two contents of any tables of the process share it, a copy keeping its original's.
    // A view keeps what it read from the entities until it changes: showing or hiding a layer keeps it.
    std::uint64_t contentVersion() const { return contentVersion_; }

    // --- changes, for a view that paints again only the records that changed ---
    // A point in the table's history of record changes (layers are not followed: a view reads them
    // whole at every pass).
    struct ChangePoint {
        std::uint64_t table = 0;
        std::uint64_t generation = 0;
        std::uint64_t logged = 0;
        bool operator==(const ChangePoint&) const = default;
    };
    ChangePoint changePoint() const;
    // The records written, marked, unmarked or appended since the point, in the order of the changes
    // (a record may come more than once); none when the table can no longer tell: another table, its
    // records renumbered, reloaded or rolled back since, or too many changes to keep.
    std::optional<std::vector<RecNo>> changedSince(const ChangePoint& point) const;

    // --- undo (a plan step) ---
    // From here on keeps what each change replaces, so that rollBack puts the rows, the index and the
    // dirty state back as they are now: a step costs what it changes, not a copy of the table. Marks
    // nest; the inner one is ended or rolled back first.
    std::size_t beginUndo();
    // Puts the table back as it was at the mark, and ends the mark. The id counter never goes back:
    // ids given since are not given again.
    void rollBack(std::size_t mark);
    // Keeps the changes made since the mark and ends it.
    void endUndo(std::size_t mark);

    // --- for the codec ---
    // Takes rows read from a file (recordCount rows of DrawingRecordLength bytes).
    void adoptRows(Rows rows, bool buildIndex = true);
    // Takes another table's content (a fresh load) while the versions above keep moving forward.
    void replaceWith(DrawingTable&& other);
    const Rows& rows() const { return rows_; }
    const std::vector<RecNo>& index() const { return index_; }
    // Takes a stored index when it is a true key order of the rows; false (and nothing changed) otherwise.
    bool adoptIndex(std::vector<RecNo> index);
    void rebuildIndex();

private:
    const char* row(RecNo rec) const {
        return rows_.data() + static_cast<std::size_t>(rec) * DrawingRecordLength;
    }
    char* row(RecNo rec) { return rows_.data() + static_cast<std::size_t>(rec) * DrawingRecordLength; }
    bool keyLess(RecNo a, RecNo b) const;
    void noteId(char section, const char* id, int length);
    void layerTouched(RecNo rec);
    void raiseCounterToIds();
    void changed();
    bool isLayer(RecNo rec) const;
    static std::uint64_t newContentVersion();
    // Keeps a change of the record (not a layer) for changedSince.
    void logChange(RecNo rec);
    // What a change replaces, while a mark is open.
    void saveRow(RecNo rec);
    void saveSize();
    void saveIndex();
    void saveWhole(bool moveOut);
    struct UndoEntry;
    void unpack(const UndoEntry& packed);

    Rows rows_;
    std::vector<RecNo> index_;
    std::uint64_t counter_ = 1;
    bool dirty_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t indexVersion_ = 0;
    std::uint64_t layerVersion_ = 0;
    std::uint64_t contentVersion_ = newContentVersion();

    // Names this table among all of the process: a copy is another table.
    struct Identity {
        std::uint64_t value = newContentVersion();
        Identity() = default;
        Identity(const Identity&) {}
        Identity& operator=(const Identity&) { return *this; }
    };
    Identity identity_;
    // Records changed in this generation, from change number logBase_ on.
    std::vector<RecNo> changeLog_;
    std::uint64_t logGeneration_ = 0;
    std::uint64_t logBase_ = 0;

    struct UndoEntry {
        enum Kind : unsigned char { Row, Size, Index, Pack, Whole } kind = Row;
        RecNo rec = 0;            // Row: the record; Size: the number of records before
        Rows rows;                // Row: its bytes; Pack: the removed records' bytes; Whole: all the rows
        std::vector<RecNo> index; // Index and Whole; Pack: the removed records' numbers, ascending
    };
    struct UndoMark {
        std::size_t entries = 0;
        bool indexSaved = false;
        bool dirty = false;
        std::uint64_t counter = 0;
    };
    // A copy of a table starts with nothing to undo.
    struct Undo {
        Undo() = default;
        Undo(const Undo&) {}
        Undo& operator=(const Undo&) { return *this; }
        Undo(Undo&&) noexcept = default;
        Undo& operator=(Undo&&) noexcept = default;
        std::vector<UndoEntry> entries;
        std::vector<UndoMark> marks;
    };
    Undo undo_;
};

// Writes a value into its padded field bytes; refuses (error) a value longer than the field.
QByteArray encodeDrawingValue(DrawingField field, const QString& value);
