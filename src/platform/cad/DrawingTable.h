#pragma once

#include "platform/cad/DrawingRecord.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One drawing database in memory: the rows in record order (exactly the dBase rows), the key index
// (SECTION, then ID, then creation order) and the id counter. It knows nothing of files or cursors:
// the codec loads and writes it, each control instance keeps its own cursor on it, and several
// controls may share one table.
class DrawingTable {
public:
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

    // --- for the codec ---
    // Takes rows read from a file (recordCount rows of DrawingRecordLength bytes).
    void adoptRows(std::vector<char> rows, bool buildIndex = true);
    // Takes another table's content (a fresh load) while the versions above keep moving forward.
    void replaceWith(DrawingTable&& other);
    const std::vector<char>& rows() const { return rows_; }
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

    std::vector<char> rows_;
    std::vector<RecNo> index_;
    std::uint64_t counter_ = 1;
    bool dirty_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t indexVersion_ = 0;
    std::uint64_t layerVersion_ = 0;
};

// Writes a value into its padded field bytes; refuses (error) a value longer than the field.
QByteArray encodeDrawingValue(DrawingField field, const QString& value);
