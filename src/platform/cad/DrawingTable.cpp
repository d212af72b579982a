/*
 * Drawing records are kept as fixed-length rows in one contiguous buffer, next to an index of
 * record numbers sorted by section, id and record number. An edit first saves what it will
 * overwrite if an undo mark is open, then changes the bytes, repairs the index and advances the
 * version counters. Those counters tell readers what went stale: generation_ when record numbers
 * may no longer hold, indexVersion_ for key positions, layerVersion_ for layers and
 * contentVersion_ for the rest. Undo marks nest, and rolling back replays the saved entries from
 * newest to oldest. The id counter only moves up while records are edited or rolled back, so an id
 * once handed out is not generated again.
 */
#include "platform/cad/DrawingTable.h"

#include "core/AppError.h"
#include "core/modGenerale.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <sys/mman.h>

namespace {

// Byte 0 of a row is the deletion mark, so the key starts at byte 1. A single memcmp over
// KeyLength bytes orders by section and then by id, which holds only while ID directly follows
// SECTION.
constexpr int KeyOffset = 1; // SECTION then ID: one contiguous key in the row
constexpr int KeyLength = 1 + DrawingIdWidth;
constexpr std::uint64_t LargestId = 9'999'999'999; // what a 10-character ID can hold

QByteArray trimmedRight(const char* data, int width) {
    while (width > 0 && (data[width - 1] == ' ' || data[width - 1] == '\0')) {
        --width;
    }
    return QByteArray(data, width);
}

// The id as a number when it is all digits (generated ids and layer numbers), else nothing.
bool numericId(const char* id, int length, std::uint64_t& value) {
    while (length > 0 && (id[length - 1] == ' ' || id[length - 1] == '\0')) {
        --length;
    }
    // A blank id is not a number. The length limit also keeps the sum below far from overflowing
    // 64 bits.
    if (length == 0 || length > DrawingIdWidth) {
        return false;
    }
    value = 0;
    for (int i = 0; i < length; ++i) {
        const char c = id[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

} // namespace

// Asks the kernel for huge pages on the 2 MiB blocks lying wholly inside the buffer: the start is
// rounded up and the end down. A 6 MiB buffer starting at 3 MiB ends at 9 MiB, so 4 to 8 MiB is
// advised. A buffer containing no whole block gets no advice. The result of madvise is ignored
// because it only affects speed.
char* DrawingRowsAllocator::allocate(std::size_t n) {
    char* data = UnsetAllocator<char>::allocate(n);
    constexpr std::uintptr_t Large = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + Large - 1) & ~(Large - 1);
    const std::uintptr_t last = (begin + n) & ~(Large - 1);
    if (last > first) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
    return data;
}

std::optional<DrawingField> drawingFieldByName(const QString& name) {
    const QString trimmed = name.trimmed();
    for (int i = 0; i < DrawingFieldCount; ++i) {
        if (trimmed.compare(QLatin1String(DrawingFields[i].name), Qt::CaseInsensitive) == 0) {
            return static_cast<DrawingField>(i);
        }
    }
    return std::nullopt;
}

QByteArray encodeDrawingValue(DrawingField field, const QString& value) {
    QByteArray bytes = value.toUtf8();
    const DrawingFieldSpec& spec = drawingFieldSpec(field);
    // The width counts UTF-8 bytes, not characters: an accented letter such as "è" takes two.
    if (bytes.size() > spec.width) {
        throw AppError(ErrorCodes::DrawingValueTooLong,
                       QStringLiteral("Il valore \"%1\" è più lungo del campo %2 (%3 byte al massimo)")
                           .arg(value, QLatin1String(spec.name))
                           .arg(spec.width));
    }
    return bytes;
}

// Only marks the row: it keeps its number and its place in the index, so searches still find it
// until pack removes it. The key does not include the mark, hence indexVersion_ stays. Setting the
// mark a row already has records no undo entry and does not make the table dirty.
void DrawingTable::setDeleted(RecNo rec, bool deleted) {
    const char flag = deleted ? '*' : ' ';
    if (row(rec)[0] != flag) {
        saveRow(rec);
        row(rec)[0] = flag;
        layerTouched(rec);
        if (!isLayer(rec)) {
            contentVersion_ = newContentVersion();
            logChange(rec);
        }
        changed();
    }
}

QByteArray DrawingTable::rawField(RecNo rec, DrawingField field) const {
    return fieldView(rec, field).toByteArray();
}

// The view points into the row itself, so it must not be kept across a change that rewrites the
// row or resizes the buffer. A field of blanks or NULs gives an empty view.
QByteArrayView DrawingTable::fieldView(RecNo rec, DrawingField field) const {
    const DrawingFieldSpec& spec = drawingFieldSpec(field);
    const char* data = row(rec) + spec.offset;
    int width = spec.width;
    while (width > 0 && (data[width - 1] == ' ' || data[width - 1] == '\0')) {
        --width;
    }
    return {data, width};
}

double DrawingTable::number(RecNo rec, DrawingField field) const {
    // The form the program stores (digits, a point, a sign, an exponent) is read in place: the walks
    // of a large plan read four numbers a record. Anything else goes through ValoreNumerico.
    const DrawingFieldSpec& spec = drawingFieldSpec(field);
    const char* begin = row(rec) + spec.offset;
    const char* end = begin + spec.width;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\0')) {
        --end;
    }
    const bool plain =
        begin < end &&
        std::all_of(
            begin, end,
            [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E'; }) &&
        ((*begin >= '0' && *begin <= '9') || *begin == '-' || *begin == '.');
    if (plain) {
        double value = 0;
        const auto [stop, error] = std::from_chars(begin, end, value);
        // The whole text must have been consumed. "12.5" returns here, while "1-2" passes the
        // character test but stops after the 1 and falls through to ValoreNumerico, as do an empty
        // field and "1e+5", whose plus sign is not in the accepted set.
        if (error == std::errc() && stop == end) {
            return value;
        }
    }
    return modGenerale::ValoreNumerico(this->field(rec, field));
}

// The value is encoded first, so one that is too long throws before any undo entry, index or row
// is touched. Changing SECTION or ID also moves the record in the index; other fields leave the
// index alone.
void DrawingTable::setField(RecNo rec, DrawingField field, const QString& value) {
    const QByteArray bytes = encodeDrawingValue(field, value);
    const DrawingFieldSpec& spec = drawingFieldSpec(field);
    const bool key = field == DrawingField::Section || field == DrawingField::Id;
    const bool layerBefore = isLayer(rec);
    saveRow(rec);
    if (key) {
        saveIndex();
    }
    layerTouched(rec);
    // The old position has to be found while the row still holds its old key: once the bytes
    // change, the index is out of order for this record and the binary search could miss it.
    std::size_t pos = key ? positionOf(rec) : NoPosition;
    char* target = row(rec) + spec.offset;
    // Blanks go in first so that a shorter value leaves no tail of the old one: "LINE" written
    // over "CIRCLE" would otherwise read "LINELE".
    std::memset(target, ' ', spec.width);
    std::memcpy(target, bytes.constData(), bytes.size());
    if (key) {
        // The record is taken out before the search for its new place, so the search runs over an
        // index that is fully sorted.
        index_.erase(index_.begin() + static_cast<std::ptrdiff_t>(pos));
        auto at = std::lower_bound(index_.begin(), index_.end(), rec,
                                   [this](RecNo a, RecNo b) { return keyLess(a, b); });
        index_.insert(at, rec);
        ++indexVersion_;
        if (field == DrawingField::Id) {
            noteId(row(rec)[KeyOffset], bytes.constData(), static_cast<int>(bytes.size()));
        }
    }
    // Called on both sides of the write because a SECTION change can take a record out of the
    // layers or bring it in; either way layer readers must notice. Content readers are spared only
    // when the record was a layer before and still is.
    layerTouched(rec);
    if (!layerBefore || !isLayer(rec)) {
        contentVersion_ = newContentVersion();
        logChange(rec);
    }
    changed();
}

void DrawingTable::reserve(RecNo records) {
    rows_.reserve(static_cast<std::size_t>(records) * DrawingRecordLength);
    index_.reserve(records);
}

void DrawingTable::truncate(RecNo count) {
    if (count >= size()) {
        return;
    }
    // The rows are copied, not moved out, because the loop below still reads their keys to find
    // them in the index. For the same reason the buffer is shortened only after the loop.
    saveWhole(false);
    for (RecNo rec = size(); rec-- > count;) {
        layerTouched(rec);
        const std::size_t pos = positionOf(rec);
        if (pos != NoPosition) {
            index_.erase(index_.begin() + static_cast<std::ptrdiff_t>(pos));
        }
    }
    rows_.resize(static_cast<std::size_t>(count) * DrawingRecordLength);
    ++generation_;
    ++indexVersion_;
    contentVersion_ = newContentVersion();
    changed();
}

DrawingTable::RecNo DrawingTable::append(const Values& values) {
    // A value too long is refused before anything changes.
    for (int i = 0; i < DrawingFieldCount; ++i) {
        if (values[i].size() > DrawingFields[i].width) {
            encodeDrawingValue(static_cast<DrawingField>(i),
                               QString::fromUtf8(values[i])); // throws the error
        }
    }
    saveSize();
    saveIndex();
    const std::size_t start = rows_.size();
    // The new row starts as blanks, which pads the short values and leaves byte 0 as "not
    // deleted".
    rows_.resize(start + DrawingRecordLength, ' ');
    char* target = rows_.data() + start;
    for (int i = 0; i < DrawingFieldCount; ++i) {
        const QByteArray& bytes = values[i];
        std::memcpy(target + DrawingFields[i].offset, bytes.constData(), bytes.size());
    }
    const RecNo rec = size() - 1;
    // Most new records (generated ids) belong at the end of the index: try that before searching.
    if (index_.empty() || !keyLess(rec, index_.back())) {
        index_.push_back(rec);
    } else {
        auto at = std::lower_bound(index_.begin(), index_.end(), rec,
                                   [this](RecNo a, RecNo b) { return keyLess(a, b); });
        index_.insert(at, rec);
    }
    ++indexVersion_;
    const QByteArray& id = values[static_cast<int>(DrawingField::Id)];
    // An id supplied by the caller pushes the counter past it, so a later nextId cannot produce
    // the same one.
    noteId(row(rec)[KeyOffset], id.constData(), static_cast<int>(id.size()));
    if (values[static_cast<int>(DrawingField::Section)] == QByteArrayLiteral("L")) {
        ++layerVersion_;
    } else {
        contentVersion_ = newContentVersion();
        logChange(rec);
    }
    changed();
    return rec;
}

// Closes the gaps left by marked rows while keeping the others in order. With rows 0 to 4 and 1
// and 3 marked, newNumber becomes 0, none, 1, none, 2, and an index of 4 1 0 3 2 becomes 2 0 1.
// Renumbering is enough, without a new sort, because kept records with equal keys keep their
// relative order.
void DrawingTable::pack() {
    const RecNo count = size();
    RecNo first = 0;
    while (first < count && !isDeleted(first)) {
        ++first;
    }
    if (first == count) {
        return; // nothing marked: record numbers stay as they are
    }
    // Inside a step only the records that go are kept for the undo, with their numbers: the rows
    // before the first of them do not move, the others are found again from the order kept.
    saveIndex();
    UndoEntry* undo = nullptr;
    if (!undo_.marks.empty()) {
        undo_.entries.push_back(UndoEntry{UndoEntry::Pack, 0, {}, {}});
        // This pointer into the entries stays valid only because nothing else is added to them
        // before pack returns. The index was saved just before, so a rollback restores the rows
        // first and then the index.
        undo = &undo_.entries.back();
        // Sized at once: the old node numbers of a large network are megabytes of rows, which growing
        // record by record would copy over and over.
        std::size_t removed = 0;
        for (RecNo rec = first; rec < count; ++rec) {
            removed += isDeleted(rec) ? 1 : 0;
        }
        undo->index.reserve(removed);
        undo->rows.reserve(removed * DrawingRecordLength);
    }
    std::vector<RecNo> newNumber(count, NoRecord);
    for (RecNo rec = 0; rec < first; ++rec) {
        newNumber[rec] = rec;
    }
    RecNo kept = first;
    for (RecNo rec = first; rec < count; ++rec) {
        if (isDeleted(rec)) {
            if (undo) {
                undo->index.push_back(rec);
                undo->rows.insert(undo->rows.end(), row(rec), row(rec) + DrawingRecordLength);
            }
            continue;
        }
        // kept never exceeds rec, so a move only overwrites rows already handled: a removed row
        // has been copied to the undo entry, a kept one has moved down.
        if (kept != rec) {
            std::memmove(row(kept), row(rec), DrawingRecordLength);
        }
        newNumber[rec] = kept++;
    }
    rows_.resize(static_cast<std::size_t>(kept) * DrawingRecordLength);
    std::vector<RecNo> index;
    index.reserve(kept);
    for (RecNo rec : index_) {
        if (newNumber[rec] != NoRecord) {
            index.push_back(newNumber[rec]);
        }
    }
    index_ = std::move(index);
    ++generation_;
    ++indexVersion_;
    ++layerVersion_;
    contentVersion_ = newContentVersion();
    changed();
}

// The id counter is left alone, so ids used before the clearing are not handed out again. The two
// clear calls are needed even after saveWhole, which moves nothing when no mark is open.
void DrawingTable::clear() {
    saveWhole(true);
    rows_.clear();
    index_.clear();
    ++layerVersion_;
    ++generation_;
    ++indexVersion_;
    contentVersion_ = newContentVersion();
    changed();
}

// The record number breaks ties, so no two records compare equal and each has exactly one place in
// the index. Ids compare as bytes, not numbers: layer "10" comes before layer "2", whereas
// zero-padded generated ids sort in numeric order.
bool DrawingTable::keyLess(RecNo a, RecNo b) const {
    const int order = std::memcmp(row(a) + KeyOffset, row(b) + KeyOffset, KeyLength);
    return order < 0 || (order == 0 && a < b);
}

std::size_t DrawingTable::positionOf(RecNo rec) const {
    auto at = std::lower_bound(index_.begin(), index_.end(), rec,
                               [this](RecNo a, RecNo b) { return keyLess(a, b); });
    if (at == index_.end() || *at != rec) {
        return NoPosition;
    }
    return static_cast<std::size_t>(at - index_.begin());
}

// Returns a position in key order, not a record number; the two differ as soon as records were not
// created in key order.
std::size_t DrawingTable::seek(char section) const {
    auto range = sectionRange(section);
    return range.first == range.second ? NoPosition : range.first;
}

std::size_t DrawingTable::seek(char section, const QByteArray& id) const {
    auto range = keyRange(section, id);
    return range.first == range.second ? NoPosition : range.first;
}

std::pair<std::size_t, std::size_t> DrawingTable::sectionRange(char section) const {
    auto first = std::lower_bound(index_.begin(), index_.end(), section,
                                  [this](RecNo a, char s) { return row(a)[KeyOffset] < s; });
    auto last = std::upper_bound(first, index_.end(), section,
                                 [this](char s, RecNo b) { return s < row(b)[KeyOffset]; });
    return {static_cast<std::size_t>(first - index_.begin()),
            static_cast<std::size_t>(last - index_.begin())};
}

// Gives a half-open range of key positions, empty when nothing matches. The id is padded with
// blanks as it is stored, so "12" matches a stored "12" but not "0000000012".
std::pair<std::size_t, std::size_t> DrawingTable::keyRange(char section, const QByteArray& id) const {
    const QByteArray trimmed = trimmedRight(id.constData(), static_cast<int>(id.size()));
    if (trimmed.size() > DrawingIdWidth) {
        return {0, 0}; // no stored id can be that long
    }
    char key[KeyLength];
    key[0] = section;
    std::memset(key + 1, ' ', DrawingIdWidth);
    std::memcpy(key + 1, trimmed.constData(), trimmed.size());
    auto first = std::lower_bound(index_.begin(), index_.end(), key, [this](RecNo a, const char* k) {
        return std::memcmp(row(a) + KeyOffset, k, KeyLength) < 0;
    });
    auto last = std::upper_bound(first, index_.end(), key, [this](const char* k, RecNo b) {
        return std::memcmp(k, row(b) + KeyOffset, KeyLength) < 0;
    });
    return {static_cast<std::size_t>(first - index_.begin()),
            static_cast<std::size_t>(last - index_.begin())};
}

// Does the work of keyRange for many ids in one pass, with results in the order of the ids given.
// An id not found gets an empty range, though not necessarily {0, 0}, so callers should compare
// the two ends.
std::vector<std::pair<std::size_t, std::size_t>>
DrawingTable::keyRanges(char section, const std::vector<QByteArray>& ids) const {
    using Key = std::array<char, KeyLength>;
    std::vector<std::pair<std::size_t, std::size_t>> ranges(ids.size(), {0, 0});
    std::vector<Key> keys(ids.size());
    std::vector<std::uint32_t> order;
    order.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const char* id = ids[i].constData();
        qsizetype width = ids[i].size();
        while (width > 0 && (id[width - 1] == ' ' || id[width - 1] == '\0')) {
            --width;
        }
        if (width > DrawingIdWidth) {
            continue; // no stored id can be that long
        }
        keys[i][0] = section;
        std::memset(keys[i].data() + 1, ' ', DrawingIdWidth);
        std::memcpy(keys[i].data() + 1, id, static_cast<std::size_t>(width));
        order.push_back(static_cast<std::uint32_t>(i));
    }
    // In key order each id is looked for from where the one before ended: with thousands of ids the
    // next one is a few records on, found by doubling steps instead of a search from the top.
    std::sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(keys[a].data(), keys[b].data(), KeyLength) < 0;
    });
    const auto [sectionFirst, sectionLast] = sectionRange(section);
    const auto compare = [this](std::size_t pos, const Key& key) {
        return std::memcmp(row(index_[pos]) + KeyOffset, key.data(), KeyLength);
    };
    // The first position from `from` on whose key is not below (orEqual: above) the key.
    const auto gallop = [&](std::size_t from, const Key& key, bool orEqual) {
        const auto before = [&](std::size_t pos) {
            const int order = compare(pos, key);
            return order < 0 || (orEqual && order == 0);
        };
        // Doubling steps bracket the answer, then a binary search finishes. From 100 with the
        // answer at 106, it probes 100, 101, 102, 104 and 108, leaving 105 to 108 to search. The
        // cost depends on the distance to the next key, not on the size of the section.
        std::size_t low = from, high = from, step = 1;
        while (high < sectionLast && before(high)) {
            low = high + 1;
            high = from + step;
            step *= 2;
        }
        // The last doubling may jump past the section; without this cut the binary search would
        // read outside it.
        high = std::min(high, sectionLast);
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (before(middle)) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    };
    std::size_t from = sectionFirst;
    const Key* previous = nullptr;
    for (const std::uint32_t i : order) {
        // Equal ids are neighbours after the sort and must reuse the range: from already stands
        // past their records, so searching again would find nothing.
        if (previous != nullptr && *previous == keys[i]) {
            ranges[i] = ranges[static_cast<std::size_t>(previous - keys.data())];
            continue;
        }
        const std::size_t first = gallop(from, keys[i], false);
        const std::size_t last = gallop(first, keys[i], true);
        ranges[i] = {first, last};
        from = last;
        previous = &keys[i];
    }
    return ranges;
}

// A counter at 42 gives "0000000042" and moves to 43. The zeros make byte order match numeric
// order, which lets append put such records at the end of their section. Taking an id marks the
// table dirty even if no record uses it yet.
QByteArray DrawingTable::nextId() {
    if (counter_ > LargestId) {
        throw AppError(ErrorCodes::Overflow,
                       QStringLiteral("Gli identificativi del database di disegno sono esauriti"));
    }
    QByteArray id = QByteArray::number(static_cast<qulonglong>(counter_)).rightJustified(DrawingIdWidth, '0');
    ++counter_;
    changed();
    return id;
}

void DrawingTable::setIdCounter(std::uint64_t counter) {
    // A counter beyond what an id can hold is not ours (a foreign writer's bytes): start again from
    // the ids actually present.
    counter_ = counter < 1 || counter > LargestId + 1 ? 1 : counter;
    // This can only raise the counter: a value of 5 with a stored id 0000000041 becomes 42. A
    // value of LargestId + 1 is accepted above because it means the ids are used up, and nextId
    // then throws.
    raiseCounterToIds();
}

// Neither dirty_ nor the id counter is touched here. Without buildIndex the index stays empty and
// key searches find nothing until adoptIndex or rebuildIndex fills it.
void DrawingTable::adoptRows(Rows rows, bool buildIndex) {
    saveWhole(true);
    rows_ = std::move(rows);
    index_.clear();
    ++generation_;
    ++layerVersion_;
    ++indexVersion_;
    contentVersion_ = newContentVersion();
    if (buildIndex) {
        rebuildIndex();
    }
}

// The versions go one past the larger of both tables, so a reader that remembers a number from
// either sees a change: generations 7 and 3 give 8. The undo history is set aside during the move
// because open marks belong to this table, not to the one moved in.
void DrawingTable::replaceWith(DrawingTable&& other) {
    const std::uint64_t generation = std::max(generation_, other.generation_) + 1;
    const std::uint64_t indexVersion = std::max(indexVersion_, other.indexVersion_) + 1;
    const std::uint64_t layerVersion = std::max(layerVersion_, other.layerVersion_) + 1;
    saveWhole(true);
    Undo undo = std::move(undo_);
    *this = std::move(other);
    undo_ = std::move(undo);
    generation_ = generation;
    indexVersion_ = indexVersion;
    layerVersion_ = layerVersion;
    contentVersion_ = newContentVersion();
}

// Accepts an index only if it names each record once, in strict key order; otherwise it returns
// false and changes nothing, leaving the caller free to use rebuildIndex. The range test must come
// first in the condition, since seen and keyLess would read out of bounds with a bad number.
bool DrawingTable::adoptIndex(std::vector<RecNo> index) {
    const RecNo count = size();
    if (index.size() != count) {
        return false;
    }
    std::vector<bool> seen(count, false);
    for (std::size_t i = 0; i < index.size(); ++i) {
        const RecNo rec = index[i];
        if (rec >= count || seen[rec] || (i > 0 && !keyLess(index[i - 1], rec))) {
            return false;
        }
        seen[rec] = true;
    }
    saveIndex();
    index_ = std::move(index);
    ++indexVersion_;
    return true;
}

void DrawingTable::rebuildIndex() {
    saveIndex();
    index_.resize(size());
    for (RecNo rec = 0; rec < size(); ++rec) {
        index_[rec] = rec;
    }
    std::sort(index_.begin(), index_.end(), [this](RecNo a, RecNo b) { return keyLess(a, b); });
    ++indexVersion_;
}

// With the counter at 10, id "0000000025" moves it to 26; a lower number or an id with letters
// leaves it as it is.
void DrawingTable::noteId(char section, const char* id, int length) {
    // Layer numbers are a numbering of their own, never handed out by the counter.
    std::uint64_t value = 0;
    if (section != DrawingSection::Layer && numericId(id, length, value) && value >= counter_) {
        counter_ = value + 1;
    }
}

void DrawingTable::raiseCounterToIds() {
    const int offset = drawingFieldSpec(DrawingField::Id).offset;
    // Rows marked for deletion are walked too, so their ids stay taken.
    for (RecNo rec = 0; rec < size(); ++rec) {
        noteId(row(rec)[KeyOffset], row(rec) + offset, DrawingIdWidth);
    }
}

void DrawingTable::changed() {
    dirty_ = true;
}

// Returns the mark's place in the stack, to be passed to rollBack or endUndo. Either call also
// ends the marks opened after it. The new mark starts with indexSaved false, so it keeps its own
// copy of the index even if an outer mark has one.
std::size_t DrawingTable::beginUndo() {
    undo_.marks.push_back({undo_.entries.size(), false, dirty_, counter_});
    return undo_.marks.size() - 1;
}

void DrawingTable::rollBack(std::size_t mark) {
    if (mark >= undo_.marks.size()) {
        return;
    }
    const UndoMark at = undo_.marks[mark];
    // Newest first, because each entry restores the state just before its own change and relies on
    // later changes being undone already. When one row was edited twice, the older copy is written
    // last and wins.
    for (std::size_t i = undo_.entries.size(); i-- > at.entries;) {
        UndoEntry& entry = undo_.entries[i];
        switch (entry.kind) {
        case UndoEntry::Row:
            std::memcpy(row(entry.rec), entry.rows.data(), DrawingRecordLength);
            break;
        case UndoEntry::Size:
            rows_.resize(static_cast<std::size_t>(entry.rec) * DrawingRecordLength);
            break;
        case UndoEntry::Index:
            index_ = std::move(entry.index);
            break;
        case UndoEntry::Pack:
            unpack(entry);
            break;
        case UndoEntry::Whole:
            rows_ = std::move(entry.rows);
            index_ = std::move(entry.index);
            break;
        }
    }
    undo_.entries.resize(at.entries);
    undo_.marks.resize(mark);
    if (undo_.marks.empty()) {
        undo_.entries.clear();
    }
    dirty_ = at.dirty;
    // Ids handed out during the undone step stay used: with 50 at the mark and 55 now, the counter
    // remains 55.
    counter_ = std::max(counter_, at.counter);
    // As after a fresh load: cursors of other controls go back to the top, views read the rows again.
    ++generation_;
    ++indexVersion_;
    ++layerVersion_;
    contentVersion_ = newContentVersion();
}

// Keeps the changes and drops the mark with the ones inside it. While an outer mark remains, its
// rollback still needs the entries, so they are discarded only with the last mark.
void DrawingTable::endUndo(std::size_t mark) {
    if (mark >= undo_.marks.size()) {
        return;
    }
    bool indexSaved = false;
    for (std::size_t i = mark; i < undo_.marks.size(); ++i) {
        indexSaved = indexSaved || undo_.marks[i].indexSaved;
    }
    undo_.marks.resize(mark);
    if (undo_.marks.empty()) {
        undo_.entries.clear();
    } else {
        // The entries stay for the outer mark; the index it saved through them counts for it too.
        undo_.marks.back().indexSaved = undo_.marks.back().indexSaved || indexSaved;
    }
}

void DrawingTable::unpack(const UndoEntry& packed) {
    // From the end down: each kept row moves back to its number, each removed one comes back in its
    // place; below the lowest removed record nothing moved. The index is put back by the entry that
    // saved it before the pack.
    const std::size_t removed = packed.index.size();
    RecNo source = size();
    const RecNo total = source + static_cast<RecNo>(removed);
    rows_.resize(static_cast<std::size_t>(total) * DrawingRecordLength);
    std::size_t next = removed;
    // If A B C D E was packed to A C E, E returns to 4, D is restored at 3, C returns to 2 and B
    // is restored at 1; the loop then stops and A is never touched. Working downwards, source
    // never passes rec, so no kept row is overwritten before it has moved.
    for (RecNo rec = total; next > 0 && rec-- > 0;) {
        if (packed.index[next - 1] == rec) {
            --next;
            std::memcpy(row(rec), packed.rows.data() + next * DrawingRecordLength, DrawingRecordLength);
        } else {
            std::memmove(row(rec), row(--source), DrawingRecordLength);
        }
    }
}

void DrawingTable::saveRow(RecNo rec) {
    if (undo_.marks.empty()) {
        return;
    }
    UndoEntry entry;
    entry.kind = UndoEntry::Row;
    entry.rec = rec;
    entry.rows.assign(row(rec), row(rec) + DrawingRecordLength);
    undo_.entries.push_back(std::move(entry));
}

void DrawingTable::saveSize() {
    if (undo_.marks.empty()) {
        return;
    }
    // Records appended one after the other within a mark go back with the first one's size: only the
    // first of a run is kept (thousands of node numbers are written at once).
    if (undo_.entries.size() > undo_.marks.back().entries && undo_.entries.back().kind == UndoEntry::Size) {
        return;
    }
    UndoEntry entry;
    entry.kind = UndoEntry::Size;
    entry.rec = size();
    undo_.entries.push_back(std::move(entry));
}

void DrawingTable::saveIndex() {
    if (undo_.marks.empty() || undo_.marks.back().indexSaved) {
        return; // the index as it was at the mark is kept already
    }
    UndoEntry entry;
    entry.kind = UndoEntry::Index;
    entry.index = index_;
    undo_.entries.push_back(std::move(entry));
    undo_.marks.back().indexSaved = true;
}

// With moveOut and a mark open, rows_ and index_ are left moved from, so the caller must assign or
// clear them before reading them again.
void DrawingTable::saveWhole(bool moveOut) {
    if (undo_.marks.empty()) {
        return;
    }
    UndoEntry entry;
    entry.kind = UndoEntry::Whole;
    // What is about to be replaced outright is moved, not copied.
    entry.rows = moveOut ? std::move(rows_) : rows_;
    entry.index = moveOut ? std::move(index_) : index_;
    undo_.entries.push_back(std::move(entry));
}

bool DrawingTable::isLayer(RecNo rec) const {
    return row(rec)[KeyOffset] == DrawingSection::Layer;
}

// One clock serves all tables in the process, so two tables never get the same number from it and
// a version alone can tell their contents apart. The first value given is 1.
std::uint64_t DrawingTable::newContentVersion() {
    static std::atomic<std::uint64_t> clock{0};
    return ++clock;
}

namespace {
// Beyond this many changes a view paints the table whole again rather than look at each of them.
constexpr std::size_t MaxLoggedChanges = 1 << 16;
} // namespace

void DrawingTable::logChange(RecNo rec) {
    // Record numbers logged under an older generation may now name other rows, so the log starts
    // over from zero.
    if (logGeneration_ != generation_) {
        changeLog_.clear();
        logGeneration_ = generation_;
        logBase_ = 0;
    }
    if (changeLog_.size() >= MaxLoggedChanges) {
        // logBase_ counts the entries already dropped, which keeps the numbering continuous: after
        // 65536 changes the base is 65536, and a point taken earlier can no longer be answered
        // from the log.
        logBase_ += changeLog_.size();
        changeLog_.clear();
    }
    changeLog_.push_back(rec);
}

DrawingTable::ChangePoint DrawingTable::changePoint() const {
    const bool current = logGeneration_ == generation_;
    return {identity_.value, generation_, current ? logBase_ + changeLog_.size() : 0};
}

// No value means the caller must read the whole table again; an empty list means nothing was
// logged since the point. With 10 changes at the point and 13 now, the last three are returned in
// order, and a record changed twice appears twice. Edits to records that are and stay layers are
// not logged; layerVersion_ reports those.
std::optional<std::vector<DrawingTable::RecNo>> DrawingTable::changedSince(const ChangePoint& point) const {
    if (point.table != identity_.value || point.generation != generation_) {
        return std::nullopt;
    }
    const bool current = logGeneration_ == generation_;
    const std::uint64_t logged = current ? logBase_ + changeLog_.size() : 0;
    if (point.logged == logged) {
        return std::vector<RecNo>{};
    }
    if (!current || point.logged < logBase_ || point.logged > logged) {
        return std::nullopt;
    }
    return std::vector<RecNo>(changeLog_.begin() + static_cast<std::ptrdiff_t>(point.logged - logBase_),
                              changeLog_.end());
}

void DrawingTable::layerTouched(RecNo rec) {
    if (row(rec)[KeyOffset] == DrawingSection::Layer) {
        ++layerVersion_;
    }
}
