/*
 * Keeps one drawing database open as a table of text records, with a dBase-style cursor over it
 * and calls that append layers, entities, blocks and text styles. The table comes from
 * DrawingTableCache or is a scratch one without files; closing writes a cached table back unless
 * it was opened for reading or its write is deferred. Entity calls encode their arguments into
 * field values, add an id and the current layer's number, append the record and leave the cursor
 * on it. Order matters: a database must be open, BeginPolygon comes before AddVertex, and block
 * members go between BeginBlock and EndBlock. The table can change under the cursor, so its place
 * is checked against the table's generation and index version before use.
 */
#include "platform/cad/DrawingStore.h"

#include "core/AppError.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "platform/cad/DrawingTableCache.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The width in bytes of the coordinate fields and RAD in DrawingFields; the two must agree, or
// numberText would pass texts the field cannot hold.
constexpr int NumberWidth = 20;

// A coordinate as the records hold it: the number's text written through NumeroInTesto. The rare
// value whose 15 significant digits do not fit the field is written with fewer digits instead of
// being refused: the number is the control's own, not a text the program gave.
QString numberText(double value) {
    // Fifteen significant digits read back and written again give the same digits for every double
    // of normal size (the 15 of DBL_DIG): the second pass through the text changes only the extremes.
    const double magnitude = std::fabs(value);
    // Zero fails the first test as well, so it takes the longer way through NumeroInTesto together
    // with the extremes.
    QString text = magnitude > 1e-300 && magnitude < 1e300 ? generalFormat(value)
                                                           : modGenerale::NumeroInTesto(generalFormat(value));
    // One digit is given up at a time until the text fits. A negative number with 15 digits and an
    // exponent such as e-100 takes 22 characters, so it ends with 13 digits in exactly 20. The
    // value is rounded first and then formatted by the same routines, which keeps the notation the
    // same as for other numbers.
    for (int digits = 14; text.size() > NumberWidth && digits > 1; --digits) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        text = modGenerale::NumeroInTesto(generalFormat(std::strtod(buffer, nullptr)));
    }
    return text;
}

// Builds DESCR so that the parameter starts at character 10 whatever the kind: "INSERT" with "12"
// gives "INSERT", four blanks, then "12". A reader can therefore split the field by position.
QString kindText(const QString& kind, const QString& parameter) {
    return kind.leftJustified(DrawingKindWidth, QLatin1Char(' ')) + parameter;
}

AppError notOpen() {
    return AppError(ErrorCodes::DrawingNotOpen, QStringLiteral("Nessun database di disegno è aperto"));
}

} // namespace

DrawingStore::DrawingStore() = default;

DrawingStore::~DrawingStore() {
    try {
        closeDrawingDb();
    } catch (const AppError& error) {
        // A destructor cannot report: the changes that could not be written are dropped, and the
        // shared table holds what the files hold.
        qWarning("%s", qUtf8Printable(error.message()));
    }
}

// --- database ---

void DrawingStore::SelectWorkArea(int area) {
    if (area != 1) {
        throw AppError(
            ErrorCodes::InvalidArgument,
            QStringLiteral("Area di lavoro %1 non disponibile: il controllo ne ha una sola").arg(area));
    }
    workArea_ = area;
}

// The database open before is closed, and so written, first. An empty path stops there, which
// makes this call a plain close. The count for the path goes up before the cache is asked, so an
// opening that fails is counted too.
void DrawingStore::OpenDrawingDb(const QString& path) {
    closeDrawingDb();
    if (path.isEmpty()) {
        return;
    }
    ++openCounts_[path];
    attach(DrawingTableCache::instance().open(path), path);
}

void DrawingStore::OpenDrawingDbForReading(const QString& path) {
    OpenDrawingDb(path);
    // Set after the opening, because OpenDrawingDb closes the previous database and that clears
    // the flag. Its effect comes in closeDrawingDb, which then skips the write.
    readOnly_ = isOpen();
}

void DrawingStore::CreateDrawingDb(const QString& path, int /*size*/) {
    closeDrawingDb();
    if (path.isEmpty()) {
        throw AppError(ErrorCodes::BadFileName,
                       QStringLiteral("Manca il percorso del database di disegno da creare"));
    }
    attach(DrawingTableCache::instance().create(path), path);
    // The new table holds no layer yet, so this one gets number 0. DefineLayer leaves the cursor
    // on the layer it wrote, hence the goTop that follows.
    DefineLayer(QStringLiteral("0"), 7, 0);
    goTop();
    // Written at once: the old database is replaced now, and a folder that cannot take the files
    // fails here rather than at some later close. Within a plan step the step writes it with the
    // rows, whole or not at all.
    if (!DrawingTableCache::instance().isWriteDeferred(path)) {
        FlushDrawingDb();
    }
}

// A table of its own with an empty path, so closeDrawingDb has nothing to write and the records
// vanish with the store. The caller can pass a counter to make the ids go on from those of another
// table.
void DrawingStore::OpenScratchDb(std::uint64_t idCounter) {
    closeDrawingDb();
    auto table = std::make_shared<DrawingTable>();
    table->setIdCounter(idCounter);
    attach(std::move(table), QString());
}

void DrawingStore::ReplaceContentWith(const DrawingStore& built) {
    replaceContent(DrawingTable(built.openTable()));
}

void DrawingStore::ReplaceContentWith(DrawingStore&& built) {
    openTable(); // no database open here: fail before `built` gives up its records
    // A table with files or shared with other controls is copied, as by the other overload.
    if (&built == this || !built.path_.isEmpty() || built.table_.use_count() != 1) {
        replaceContent(DrawingTable(built.openTable()));
        return;
    }
    DrawingTable content = std::move(built.openTable());
    built.closeDrawingDb();
    replaceContent(std::move(content));
}

// Puts the new records into the existing DrawingTable object instead of swapping the pointer, so
// other stores sharing that table see the new content too. The open polygon and block are
// forgotten because their ids belong to the records being replaced.
void DrawingStore::replaceContent(DrawingTable content) {
    DrawingTable& table = openTable();
    endPolygon();
    blockId_.clear();
    // The higher counter wins, so ids already given in either content are not given again: content
    // at 40 put into a table at 100 goes on from 100.
    content.setIdCounter(std::max(content.idCounter(), table.idCounter()));
    content.setDirty(true);
    table.replaceWith(std::move(content));
    goTop();
}

void DrawingStore::reserveRecords(std::size_t records) {
    // The count is lowered to the 32-bit maximum before the cast, so a huge request is not cut to
    // a meaningless small number.
    openTable().reserve(static_cast<DrawingTable::RecNo>(std::min<std::size_t>(records, UINT32_MAX)));
}

// Keeps the records before `first` and drops the rest. The polygon is ended and the cursor sent to
// the top because either may refer to a dropped record.
void DrawingStore::dropRecordsFrom(DrawingTable::RecNo first) {
    openTable().truncate(first);
    endPolygon();
    goTop();
}

void DrawingStore::FlushDrawingDb() {
    if (table_) {
        DrawingTableCache::instance().write(path_);
    }
}

void DrawingStore::FlushAllDrawingDbs() {
    DrawingTableCache::instance().writeAll();
}

// Puts the store in its closed state before writing, so a write that throws still leaves it closed
// and the destructor does not try again. The current layer, colour, line style and text style are
// kept for the next database.
void DrawingStore::closeDrawingDb() {
    endPolygon();
    blockId_.clear();
    found_ = false;
    if (!table_) {
        return;
    }
    // Copied before the members are cleared, since the write below needs it. An empty path stands
    // for "do not write", which covers both scratch and read-only databases.
    const QString path = readOnly_ ? QString() : path_;
    readOnly_ = false;
    table_.reset();
    path_.clear();
    rec_ = DrawingTable::NoRecord;
    DrawingTableCache& cache = DrawingTableCache::instance();
    // A scratch database has no files; a deferred one is written by its owner.
    if (!path.isEmpty() && !cache.isWriteDeferred(path)) {
        cache.write(path);
    }
}

void DrawingStore::attach(std::shared_ptr<DrawingTable> table, const QString& path) {
    table_ = std::move(table);
    path_ = path;
    // Set before goTop, which looks at the order to choose the first record. Each newly attached
    // table thus starts in key order, whatever the previous one used.
    keyOrder_ = true;
    found_ = false;
    goTop();
}

// Gives a table that can be changed even from const methods, and throws when no database is open.
// Methods that use table_ directly rely on this check having been made first.
DrawingTable& DrawingStore::openTable() const {
    if (!table_) {
        throw notOpen();
    }
    return *table_;
}

// --- cursor ---

void DrawingStore::goTop() {
    generation_ = table_ ? table_->generation() : 0;
    if (!table_ || table_->size() == 0) {
        rec_ = DrawingTable::NoRecord;
        return;
    }
    if (keyOrder_) {
        rec_ = table_->atPosition(0);
        pos_ = 0;
        posVersion_ = table_->indexVersion();
    } else {
        rec_ = 0;
    }
}

void DrawingStore::moveTo(DrawingTable::RecNo rec) {
    rec_ = rec;
    // A version that cannot match the index forces Skip to look the position up again. Adding many
    // records thus costs no key search for each one; the search is made only if the cursor is then
    // moved.
    posVersion_ = table_->indexVersion() - 1; // key position found again when needed
    generation_ = table_->generation();
}

// Sends the cursor to the top when the table's generation is no longer the one noted with it,
// since the old record number may now mean another record. It is const because reading calls need
// it too, and the repair is put off until one of them comes.
void DrawingStore::syncCursor() const {
    if (table_ && generation_ != table_->generation()) {
        const_cast<DrawingStore*>(this)->goTop();
    }
}

DrawingTable::RecNo DrawingStore::currentRecord() const {
    syncCursor();
    return table_ ? rec_ : DrawingTable::NoRecord;
}

void DrawingStore::setCurrentRecord(DrawingTable::RecNo rec) {
    DrawingTable& table = openTable();
    if (rec >= table.size()) {
        rec_ = DrawingTable::NoRecord;
        // The generation is noted even for the end position; with an old one, the next syncCursor
        // would take the cursor from the end back to the top.
        generation_ = table.generation();
        return;
    }
    moveTo(rec);
}

DrawingTable::RecNo DrawingStore::requireRecord() const {
    openTable();
    const auto rec = currentRecord();
    if (rec == DrawingTable::NoRecord) {
        throw AppError(ErrorCodes::DrawingNoRecord,
                       QStringLiteral("Nessun record corrente nel database di disegno %1").arg(path_));
    }
    return rec;
}

void DrawingStore::UseKeyOrder() {
    keyOrder_ = true;
    goTop();
}

void DrawingStore::UseRecordOrder() {
    keyOrder_ = false;
    goTop();
}

// The first character of the key is the section letter and the rest is the id: "E12" looks for id
// "12" in section E, while "E" alone looks for the section. A key that is empty, starts outside
// ASCII or is not found leaves the cursor at the end with found_ false.
void DrawingStore::Seek(const QString& key) {
    DrawingTable& table = openTable();
    // Must come before the cursor is set: with an old generation, the next reading call would go
    // to the top and lose the record found here.
    syncCursor();
    found_ = false;
    rec_ = DrawingTable::NoRecord;
    if (key.isEmpty() || key.at(0).unicode() > 127) {
        return;
    }
    const char section = static_cast<char>(key.at(0).unicode());
    const std::size_t pos = key.size() == 1 ? table.seek(section) : table.seek(section, key.mid(1).toUtf8());
    if (pos == DrawingTable::NoPosition) {
        return;
    }
    found_ = true;
    rec_ = table.atPosition(pos);
    pos_ = pos;
    posVersion_ = table.indexVersion();
}

// Moves by key position or by record number, according to the order in use. Going past the last
// record gives the end, while going before the first stops on the first: from position 2, Skip(-5)
// aims at -3 and lands on 0. Once at the end it does nothing, even with a negative count.
void DrawingStore::Skip(int count) {
    const auto rec = currentRecord();
    if (rec == DrawingTable::NoRecord) {
        return;
    }
    if (keyOrder_) {
        // Records added or changed since the position was noted may have shifted it, so it is
        // found again from the record itself.
        if (posVersion_ != table_->indexVersion()) {
            pos_ = table_->positionOf(rec);
            posVersion_ = table_->indexVersion();
        }
        // Signed arithmetic, because pos_ is unsigned and a step back below zero would wrap to a
        // huge position and look like the end.
        const long long target = static_cast<long long>(pos_) + count;
        if (target >= static_cast<long long>(table_->indexSize())) {
            rec_ = DrawingTable::NoRecord;
            return;
        }
        pos_ = static_cast<std::size_t>(std::max(0LL, target));
        rec_ = table_->atPosition(pos_);
    } else {
        const long long target = static_cast<long long>(rec) + count;
        rec_ = target >= static_cast<long long>(table_->size())
                   ? DrawingTable::NoRecord
                   : static_cast<DrawingTable::RecNo>(std::max(0LL, target));
    }
}

void DrawingStore::setSearchResult(DrawingTable::RecNo rec) {
    openTable();
    found_ = rec != DrawingTable::NoRecord;
    if (found_) {
        moveTo(rec);
    } else {
        rec_ = DrawingTable::NoRecord;
        generation_ = table_->generation();
    }
}

bool DrawingStore::Eof() const {
    return currentRecord() == DrawingTable::NoRecord;
}

// Numbers start at 1 here and at 0 in the table. The end reads as one past the last, so 10 records
// give 11, and a store with nothing open gives 1.
long DrawingStore::RecordNumber() const {
    const auto rec = currentRecord();
    return rec == DrawingTable::NoRecord ? RecordCount() + 1 : static_cast<long>(rec) + 1;
}

void DrawingStore::GoToRecord(long number) {
    // Any number outside the table, before it included, gives the end: there is no record to be on.
    openTable();
    setCurrentRecord(number < 1 || number > RecordCount() ? DrawingTable::NoRecord
                                                          : static_cast<DrawingTable::RecNo>(number - 1));
}

long DrawingStore::RecordCount() const {
    return table_ ? static_cast<long>(table_->size()) : 0;
}

// Reading at the end gives an empty text, whereas SetField throws there. The field name is checked
// first, so an unknown one is reported even with no database open.
QString DrawingStore::GetField(const QString& name) const {
    const auto field = drawingFieldByName(name);
    if (!field) {
        throw AppError(ErrorCodes::DrawingUnknownField,
                       QStringLiteral("Il campo %1 non esiste nel database di disegno").arg(name));
    }
    openTable();
    const auto rec = currentRecord();
    QString value = rec == DrawingTable::NoRecord ? QString() : table_->field(rec, *field);
    if (*field == DrawingField::Layer) {
        // Layer numbers are given at the full field width: "3" comes back followed by nine blanks,
        // and at the end the result is ten blanks. Code comparing layers must expect the padding.
        value = value.leftJustified(drawingFieldSpec(DrawingField::Layer).width, QLatin1Char(' '));
    }
    return value;
}

void DrawingStore::SetField(const QString& name, const QString& value) {
    const auto field = drawingFieldByName(name);
    if (!field) {
        throw AppError(ErrorCodes::DrawingUnknownField,
                       QStringLiteral("Il campo %1 non esiste nel database di disegno").arg(name));
    }
    const auto rec = requireRecord();
    table_->setField(rec, *field, value);
}

// Only sets the delete flag: the record keeps its number and the cursor stays on it. Name searches
// and layers() pass over flagged records.
void DrawingStore::DeleteRecord() {
    const auto rec = requireRecord();
    table_->setDeleted(rec, true);
}

void DrawingStore::Pack() {
    openTable().pack();
    // Packing can renumber the records, so the old cursor position is not kept.
    goTop();
}

QString DrawingStore::CurrentId() const {
    const auto rec = currentRecord();
    return rec == DrawingTable::NoRecord ? QString() : table_->field(rec, DrawingField::Id);
}

// --- creation ---

namespace {

bool isAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Finds a record of one section by its DESCR, without regard to case or to blanks at the ends, so
// "Muri " matches "MURI". The caller must have made sure a table is open. The whole section is
// walked, because a later match replaces an earlier one.
DrawingTable::RecNo DrawingStore::findNamed(char section, const QString& name) const {
    const DrawingTable& table = *table_;
    const QString wanted = name.trimmed();
    // ASCII names (all the program gives) are compared in place: a plan has a layer for each zone, and
    // the redraw and the zone command look layers up by name. Others are compared as text.
    const QByteArray wantedAscii = wanted.toUtf8();
    const bool ascii = isAscii(wantedAscii);
    const auto sameName = [&](DrawingTable::RecNo rec) {
        const QByteArrayView descr = table.fieldView(rec, DrawingField::Descr);
        if (ascii && isAscii(descr)) {
            const QByteArrayView trimmed = descr.trimmed();
            return trimmed.size() == wantedAscii.size() &&
                   std::equal(trimmed.begin(), trimmed.end(), wantedAscii.begin(),
                              [](char a, char b) { return asciiLower(a) == asciiLower(b); });
        }
        return QString::fromUtf8(descr).trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    };
    DrawingTable::RecNo match = DrawingTable::NoRecord;
    const auto [first, last] = table.sectionRange(section);
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table.atPosition(pos);
        // The last definition of a name counts: a block defined again replaces the earlier one.
        if (!table.isDeleted(rec) && sameName(rec)) {
            match = rec;
        }
    }
    return match;
}

// A known name keeps its record and number and only changes colour and line code, so entities
// already on the layer follow the change. In both cases the open polygon is ended and the cursor
// moves to the layer.
void DrawingStore::DefineLayer(const QString& name, int colour, int lineCode) {
    DrawingTable& table = openTable();
    endPolygon();
    auto rec = findNamed(DrawingSection::Layer, name);
    if (rec != DrawingTable::NoRecord) {
        table.setField(rec, DrawingField::EColor, QString::number(colour));
        table.setField(rec, DrawingField::ELine, QString::number(lineCode));
    } else {
        // The next number after every layer ever defined here, so a number is never given twice.
        long long next = 0;
        const auto [first, last] = table.sectionRange(DrawingSection::Layer);
        for (std::size_t pos = first; pos < last; ++pos) {
            // Flagged records are counted too, and the ids are compared as numbers: with layers 0,
            // 2 and a deleted 10, the next is 11. Taking the number of a deleted layer would put
            // its remaining entities on the new one.
            next = std::max(next, table.fieldView(table.atPosition(pos), DrawingField::Id).toLongLong() + 1);
        }
        DrawingTable::Values values;
        values[int(DrawingField::Section)] = QByteArray(1, DrawingSection::Layer);
        values[int(DrawingField::Id)] = QByteArray::number(next);
        values[int(DrawingField::Descr)] = encodeDrawingValue(DrawingField::Descr, name);
        values[int(DrawingField::EColor)] = QByteArray::number(colour);
        values[int(DrawingField::ELine)] = QByteArray::number(lineCode);
        rec = table.append(values);
    }
    moveTo(rec);
}

// Only the name is kept. It is turned into a number when something is added, so it may be set
// before the layer is defined or a database is open.
void DrawingStore::SetCurrentLayer(const QString& name) {
    currentLayer_ = name;
}
void DrawingStore::SetCurrentColor(int colour) {
    currentColor_ = colour;
}
void DrawingStore::SetCurrentLineStyle(int lineStyle) {
    currentLineStyle_ = lineStyle;
}
void DrawingStore::SetCurrentTextStyle(const QString& name) {
    currentTextStyle_ = name;
}

QByteArray DrawingStore::layerNumber() {
    // The cached number holds only for the same table, layer version and name. The weak pointer
    // keeps a new table from being taken for a freed one that had the same address.
    if (layerCacheTable_.lock() == table_ && layerCacheVersion_ == table_->layerVersion() &&
        layerCacheName_ == currentLayer_) {
        return layerCacheNumber_;
    }
    auto rec = findNamed(DrawingSection::Layer, currentLayer_);
    if (rec == DrawingTable::NoRecord) {
        // A layer made current without being defined ("GRIGLIA" of the grid database): defined now.
        const QByteArray polygonId = polygonId_, polygonLayer = polygonLayer_;
        DefineLayer(currentLayer_, 7, 0);
        polygonId_ = polygonId;
        polygonLayer_ = polygonLayer;
        rec = findNamed(DrawingSection::Layer, currentLayer_);
    }
    layerCacheTable_ = table_;
    // Read after the possible DefineLayer above, since a version taken before it could already be
    // out of date.
    layerCacheVersion_ = table_->layerVersion();
    layerCacheName_ = currentLayer_;
    layerCacheNumber_ = table_->rawField(rec, DrawingField::Id);
    return layerCacheNumber_;
}

DrawingTable::Values DrawingStore::entityValues(const QString& kind, const QString& parameter) {
    DrawingTable::Values values;
    values[int(DrawingField::Layer)] = layerNumber();
    values[int(DrawingField::Section)] = QByteArray(1, DrawingSection::Entity);
    values[int(DrawingField::Descr)] = encodeDrawingValue(DrawingField::Descr, kindText(kind, parameter));
    values[int(DrawingField::EColor)] =
        encodeDrawingValue(DrawingField::EColor, QString::number(currentColor_));
    values[int(DrawingField::ELine)] =
        encodeDrawingValue(DrawingField::ELine, QString::number(currentLineStyle_));
    return values;
}

// The common way in for single entities. All values are encoded before the append, so one that is
// refused leaves no partial record and the polygon still open.
DrawingTable::RecNo DrawingStore::addEntity(const QString& id, const QString& kind, const QString& parameter,
                                            std::initializer_list<std::pair<DrawingField, QString>> fields) {
    DrawingTable& table = openTable();
    DrawingTable::Values values = entityValues(kind, parameter);
    // Within a block the caller's id is ignored and the section becomes B, which is how members
    // are told from entities drawn on their own.
    if (!blockId_.isEmpty()) {
        values[int(DrawingField::Section)] = QByteArray(1, DrawingSection::BlockMember);
        values[int(DrawingField::Id)] = blockId_; // members carry their block's id
    } else {
        const QString given = id.trimmed();
        values[int(DrawingField::Id)] =
            given.isEmpty() ? table.nextId() : encodeDrawingValue(DrawingField::Id, given);
    }
    for (const auto& [field, value] : fields) {
        values[int(field)] = encodeDrawingValue(field, value);
    }
    // Any new entity closes the polygon before it. BeginPolygon therefore notes its own id only
    // after this method has returned.
    endPolygon();
    const auto rec = table.append(values);
    moveTo(rec);
    return rec;
}

void DrawingStore::AddPoint(const QString& id, double x, double y) {
    addEntity(id, QStringLiteral("POINT"), {},
              {{DrawingField::VX1, numberText(x)}, {DrawingField::VY1, numberText(y)}});
}

void DrawingStore::AddLine(const QString& id, double x1, double y1, double x2, double y2) {
    addEntity(id, QStringLiteral("LINE"), {},
              {{DrawingField::VX1, numberText(x1)},
               {DrawingField::VY1, numberText(y1)},
               {DrawingField::VX2, numberText(x2)},
               {DrawingField::VY2, numberText(y2)}});
}

void DrawingStore::AddCircle(const QString& id, double x, double y, double radius) {
    addEntity(id, QStringLiteral("CIRCLE"), {},
              {{DrawingField::VX1, numberText(x)},
               {DrawingField::VY1, numberText(y)},
               {DrawingField::Rad, numberText(radius)}});
}

// An empty or undefined style gives an empty id, and the text is then written with its
// justification letter alone.
QString DrawingStore::textStyleId() const {
    if (table_ && !currentTextStyle_.isEmpty()) {
        const auto rec = findNamed(DrawingSection::TextStyle, currentTextStyle_);
        if (rec != DrawingTable::NoRecord) {
            return table_->field(rec, DrawingField::Id);
        }
    }
    return {};
}

void DrawingStore::AddText(const QString& id, double x, double y, const QString& justification, double height,
                           double spacing, double rotation, const QString& text) {
    // DESCR carries the first letter of the justification and then the style's id: "L" with style
    // 7 gives "L7" after the padded kind. TEXT records use VX2 for the rotation, VY2 for the
    // spacing and RAD for the height.
    addEntity(id, QStringLiteral("TEXT"), justification.left(1) + textStyleId(),
              {{DrawingField::VX1, numberText(x)},
               {DrawingField::VY1, numberText(y)},
               {DrawingField::VX2, numberText(rotation)},
               {DrawingField::VY2, numberText(spacing)},
               {DrawingField::Rad, numberText(height)},
               {DrawingField::Text, text}});
}

// Gives the same records as calling AddText with an empty id for each text, but looks up the layer
// and style and encodes the shared fields once. Only the id, position and text change from one
// record to the next.
void DrawingStore::AddTexts(const QString& justification, double height, double spacing, double rotation,
                            const std::vector<PlacedText>& texts) {
    if (!blockId_.isEmpty()) {
        // Members of a block being defined: rare, and written as AddText writes them.
        for (const PlacedText& placed : texts) {
            AddText(QString(), placed.x, placed.y, justification, height, spacing, rotation, placed.text);
        }
        return;
    }
    if (texts.empty()) {
        return;
    }
    DrawingTable& table = openTable();
    // The fields every text shares.
    DrawingTable::Values values = entityValues(QStringLiteral("TEXT"), justification.left(1) + textStyleId());
    values[int(DrawingField::VX2)] = encodeDrawingValue(DrawingField::VX2, numberText(rotation));
    values[int(DrawingField::VY2)] = encodeDrawingValue(DrawingField::VY2, numberText(spacing));
    values[int(DrawingField::Rad)] = encodeDrawingValue(DrawingField::Rad, numberText(height));
    endPolygon();
    DrawingTable::RecNo rec = DrawingTable::NoRecord;
    for (const PlacedText& placed : texts) {
        values[int(DrawingField::Id)] = table.nextId();
        values[int(DrawingField::VX1)] = encodeDrawingValue(DrawingField::VX1, numberText(placed.x));
        values[int(DrawingField::VY1)] = encodeDrawingValue(DrawingField::VY1, numberText(placed.y));
        values[int(DrawingField::Text)] = encodeDrawingValue(DrawingField::Text, placed.text);
        rec = table.append(values);
        moveTo(rec); // a text refused further on leaves the last one added current, as AddText does
    }
}

void DrawingStore::InsertBlock(const QString& id, const QString& block, double x, double y, double scaleX,
                               double scaleY, double rotation, const QString& text) {
    openTable();
    // The insert stores the id of the definition, not its name, so inserts already written keep
    // pointing to the definition they were made with when the name is defined again.
    const auto definition = findNamed(DrawingSection::Block, block);
    if (definition == DrawingTable::NoRecord) {
        throw AppError(
            ErrorCodes::DrawingUnknownBlock,
            QStringLiteral("Il blocco %1 non è definito nel database di disegno %2").arg(block, path_));
    }
    addEntity(id, QStringLiteral("INSERT"), table_->field(definition, DrawingField::Id),
              {{DrawingField::VX1, numberText(x)},
               {DrawingField::VY1, numberText(y)},
               {DrawingField::VX2, numberText(scaleX)},
               {DrawingField::VY2, numberText(scaleY)},
               {DrawingField::Rad, numberText(rotation)},
               {DrawingField::Text, text}});
}

void DrawingStore::BeginPolygon(const QString& id, int code, const QString& text) {
    const auto rec =
        addEntity(id, QStringLiteral("POLYGON"), QString::number(code), {{DrawingField::Text, text}});
    // Read back from the record, so the vertices carry exactly the bytes stored there. Inside a
    // block this id is the block's, as for its other members.
    polygonId_ = table_->rawField(rec, DrawingField::Id);
    polygonLayer_ = table_->rawField(rec, DrawingField::Layer);
}

// A vertex is tied to its polygon by id and layer alone, and carries no kind, colour or line
// style. The polygon stays open afterwards, so vertices can follow one another until an ending
// call.
void DrawingStore::AddVertex(double x, double y) {
    DrawingTable& table = openTable();
    if (polygonId_.isEmpty()) {
        throw AppError(ErrorCodes::DrawingNoPolygon, QStringLiteral("Vertice senza un poligono iniziato"));
    }
    DrawingTable::Values values;
    values[int(DrawingField::Section)] = QByteArray(1, DrawingSection::Vertex);
    values[int(DrawingField::Id)] = polygonId_;
    values[int(DrawingField::Layer)] = polygonLayer_;
    values[int(DrawingField::VX1)] = encodeDrawingValue(DrawingField::VX1, numberText(x));
    values[int(DrawingField::VY1)] = encodeDrawingValue(DrawingField::VY1, numberText(y));
    moveTo(table.append(values));
}

void DrawingStore::endPolygon() {
    polygonId_.clear();
    polygonLayer_.clear();
}

// Blocks do not nest: a second begin before EndBlock is refused. The definition's own record is
// written first, and its id is then given to the members that follow.
void DrawingStore::BeginBlock(const QString& name) {
    DrawingTable& table = openTable();
    if (!blockId_.isEmpty()) {
        throw AppError(ErrorCodes::InvalidArgument,
                       QStringLiteral("Il blocco precedente non è stato chiuso"));
    }
    endPolygon();
    DrawingTable::Values values;
    values[int(DrawingField::Section)] = QByteArray(1, DrawingSection::Block);
    values[int(DrawingField::Layer)] = layerNumber();
    values[int(DrawingField::Descr)] = encodeDrawingValue(DrawingField::Descr, name);
    values[int(DrawingField::Id)] = table.nextId();
    const auto rec = table.append(values);
    // Set only after the append, so a definition that could not be written does not leave a block
    // open.
    blockId_ = values[int(DrawingField::Id)];
    moveTo(rec);
}

void DrawingStore::EndBlock() {
    DrawingTable& table = openTable();
    if (blockId_.isEmpty()) {
        throw AppError(ErrorCodes::InvalidArgument, QStringLiteral("Fine blocco senza un blocco iniziato"));
    }
    endPolygon();
    // The search needs the block's id, so it comes before the clear. The block counts as closed
    // even when its record is not found, in which case the cursor stays where it was.
    const std::size_t pos = table.seek(DrawingSection::Block, blockId_);
    blockId_.clear();
    if (pos != DrawingTable::NoPosition) {
        moveTo(table.atPosition(pos)); // the block just defined is current, for CurrentId
    }
}

// Defining a style again changes its record in place and keeps the id, so texts already written
// with it take the new settings. The font goes in TEXT, the weight in VX1, the italic in VY1 and
// the width factor in VX2.
void DrawingStore::DefineTextStyle(const QString& name, const QString& font, int weight, double italic,
                                   double widthFactor) {
    DrawingTable& table = openTable();
    endPolygon();
    auto rec = findNamed(DrawingSection::TextStyle, name);
    if (rec == DrawingTable::NoRecord) {
        DrawingTable::Values values;
        values[int(DrawingField::Section)] = QByteArray(1, DrawingSection::TextStyle);
        values[int(DrawingField::Id)] = table.nextId();
        values[int(DrawingField::Descr)] = encodeDrawingValue(DrawingField::Descr, name);
        rec = table.append(values);
    }
    table.setField(rec, DrawingField::Text, font);
    table.setField(rec, DrawingField::VX1, QString::number(weight));
    table.setField(rec, DrawingField::VY1, numberText(italic));
    table.setField(rec, DrawingField::VX2, numberText(widthFactor));
    moveTo(rec);
}

void DrawingStore::ShowLayer(const QString& name) {
    setLayerHidden(name, false);
}
void DrawingStore::HideLayer(const QString& name) {
    setLayerHidden(name, true);
}

void DrawingStore::setLayerHidden(const QString& name, bool hidden) {
    DrawingTable& table = openTable();
    const auto rec = findNamed(DrawingSection::Layer, name);
    if (rec == DrawingTable::NoRecord) {
        return; // nothing of that name is drawn, so nothing to show or hide
    }
    // A layer's TEXT field holds "H" when it is hidden and nothing when it is shown, so visibility
    // is stored with the drawing. Neither the cursor nor an open polygon is touched.
    const QString flag = hidden ? QStringLiteral("H") : QString();
    // Asking for the state the layer already has leaves the record alone, so it does not count as
    // a change to the table.
    if (table.field(rec, DrawingField::Text) != flag) {
        table.setField(rec, DrawingField::Text, flag);
    }
}

// With no database open this gives an empty list instead of an error. Flagged layers are left out.
std::vector<DrawingStore::LayerInfo> DrawingStore::layers() const {
    std::vector<LayerInfo> result;
    if (!table_) {
        return result;
    }
    const DrawingTable& table = *table_;
    const auto [first, last] = table.sectionRange(DrawingSection::Layer);
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table.atPosition(pos);
        if (!table.isDeleted(rec)) {
            result.push_back({table.field(rec, DrawingField::Id), table.field(rec, DrawingField::Descr),
                              table.field(rec, DrawingField::EColor).toInt(),
                              table.field(rec, DrawingField::ELine).toInt(),
                              table.field(rec, DrawingField::Text) != QLatin1String("H")});
        }
    }
    // Key order puts "10" before "2"; callers want the order of definition.
    std::stable_sort(result.begin(), result.end(), [](const LayerInfo& a, const LayerInfo& b) {
        return a.number.toLongLong() < b.number.toLongLong();
    });
    return result;
}
