#include "platform/cad/DxfFile.h"

#include "core/AppError.h"
#include "core/SafeFile.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTable.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace {

// Arcs are drawn as chords no longer than this many degrees.
constexpr double ArcStepDegrees = 10.0;
// Counts in a file (vertices, knots, loops) are never taken larger than this: the reader allocates
// by them before it has seen the data.
constexpr long long MaxCount = 1'000'000;

AppError readError(const QString& name, const QString& why) {
    return AppError(ErrorCodes::DrawingImport,
                    QStringLiteral("Impossibile leggere il disegno %1: %2").arg(name, why));
}

// How the texts of a file are encoded: newer files (2007 and later) are UTF-8; older ones use the
// code page their header names, read through the matching Windows code page.
struct TextEncoding {
    QByteArray codePage;   // a decoder name ("windows-1250"); empty: UTF-8
    bool declared = false; // the header named a code page (or the version implies UTF-8)
};

// The decoder name of a header's $DWGCODEPAGE value ("ANSI_1250" -> "windows-1250"); empty when the
// code page is not one of the Windows ANSI code pages.
QByteArray codePageDecoder(const QByteArray& value) {
    const QByteArray name = value.trimmed().toUpper();
    if (!name.startsWith("ANSI_")) {
        return {};
    }
    bool ok = false;
    const int number = name.mid(5).toInt(&ok);
    const bool known = ok && ((number >= 1250 && number <= 1258) || number == 874 || number == 932 ||
                              number == 936 || number == 949 || number == 950);
    return known ? "windows-" + QByteArray::number(number) : QByteArray();
}

// Replaces \U+XXXX escapes by their characters. Four hex digits name a character of the first plane;
// eight (the zero-padded form other programs write, "\U+0001F600"), six or five are read whole when
// they name one beyond it (a longer run of hex letters after a four-digit escape is ordinary text).
// Seven is no form any writer uses: "\U+00E9abcd" is an "é" followed by text.
QString replaceUnicodeEscapes(const QString& text) {
    static const QRegularExpression escape(QStringLiteral("\\\\[Uu]\\+([0-9A-Fa-f]{4,8})"));
    QString out;
    qsizetype last = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString digits = m.captured(1);
        qsizetype used = 4;
        char32_t code = digits.left(4).toUInt(nullptr, 16);
        for (const qsizetype n : {8, 6, 5}) {
            if (n > digits.size()) {
                continue;
            }
            const char32_t wide = digits.left(n).toUInt(nullptr, 16);
            if (wide >= 0x10000 && wide <= 0x10FFFF) {
                code = wide;
                used = n;
                break;
            }
        }
        out += text.mid(last, m.capturedStart() - last);
        if (code < 0x10000) {
            out += QChar(static_cast<char16_t>(code)); // a surrogate half pairs with the next escape
        } else {
            out += QString::fromUcs4(&code, 1);
        }
        out += digits.mid(used);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// Text for a file of the ANSI_1252 code page (what readers assume for this version): ASCII and the
// Latin-1 letters as bytes, every other character as a \U+XXXX escape.
std::string encode(const QString& text) {
    std::string out;
    for (const QChar c : text) {
        if (c.unicode() < 128 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF)) {
            out += static_cast<char>(c.unicode());
        } else {
            char buffer[12];
            std::snprintf(buffer, sizeof buffer, "\\U+%04X", c.unicode());
            out += buffer;
        }
    }
    return out;
}

int lineCodeOfLinetype(const QString& linetype) {
    const QString name = linetype.trimmed().toUpper();
    if (name.isEmpty() || name == QLatin1String("BYLAYER")) {
        return 256;
    }
    if (name.startsWith(QLatin1String("DASHDOT")) || name.startsWith(QLatin1String("CENTER"))) {
        return -3;
    }
    if (name.startsWith(QLatin1String("DIVIDE")) || name.startsWith(QLatin1String("PHANTOM"))) {
        return -4;
    }
    if (name.startsWith(QLatin1String("DASH")) || name.startsWith(QLatin1String("HIDDEN"))) {
        return -1;
    }
    if (name.startsWith(QLatin1String("DOT"))) {
        return -2;
    }
    return 0;
}

const char* linetypeOfLineCode(int code) {
    switch (code) {
    case 256:
        return "BYLAYER";
    case -1:
        return "DASHED";
    case -2:
        return "DOT";
    case -3:
        return "DASHDOT";
    case -4:
        return "DIVIDE";
    default:
        return "CONTINUOUS";
    }
}

// MTEXT carries formatting codes; the plan keeps the plain words.
QString plainMText(QString text) {
    static const QRegularExpression codes(QStringLiteral("\\\\[A-Za-z][^;\\\\{}]*;"));
    text.replace(QLatin1String("\\P"), QLatin1String(" "));
    text.remove(codes);
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    return text;
}

// dxflib reads a file line by line into a buffer of 1,024 bytes and never comes back from a longer
// line. A text value longer than this stands aside, and the line dxflib sees holds a mark that names
// it; the reader puts the value back where it decodes its texts. A value that holds the mark's byte
// stands aside too, so no text of the file is ever taken for a mark.
constexpr qsizetype MaxReaderValue = 1000;
constexpr char SetAsideMark = '\x1F';

struct SetAsideValues {
    std::vector<QByteArray> values;

    std::string mark(const QByteArray& value) {
        values.push_back(value);
        return SetAsideMark + std::to_string(values.size() - 1) + SetAsideMark;
    }
    // The bytes with every mark replaced by the value it names.
    QByteArray restore(const QByteArray& bytes) const {
        if (values.empty() || !bytes.contains(SetAsideMark)) {
            return bytes;
        }
        QByteArray out;
        qsizetype pos = 0;
        while (pos < bytes.size()) {
            const qsizetype open = bytes.indexOf(SetAsideMark, pos);
            const qsizetype close = open < 0 ? -1 : bytes.indexOf(SetAsideMark, open + 1);
            if (close < 0) {
                out += bytes.mid(pos);
                break;
            }
            bool ok = false;
            const qsizetype n = bytes.mid(open + 1, close - open - 1).toLongLong(&ok);
            out += bytes.mid(pos, open - pos);
            if (ok && n >= 0 && n < static_cast<qsizetype>(values.size())) {
                out += values[static_cast<std::size_t>(n)];
            }
            pos = close + 1;
        }
        return out;
    }
};

// Group codes whose values are texts (names, handles, comments, extended data strings).
bool isTextGroup(int code) {
    return (code >= 0 && code <= 9) || code == 100 || code == 102 || code == 105 ||
           (code >= 300 && code <= 369) || (code >= 390 && code <= 399) || (code >= 410 && code <= 419) ||
           (code >= 430 && code <= 439) || (code >= 470 && code <= 481) || code == 999 ||
           (code >= 1000 && code <= 1009);
}

class Reader : public DL_CreationAdapter {
public:
    Reader(DxfModel& model, const TextEncoding& encoding, const SetAsideValues& setAside)
        : model_(model), encoding_(encoding), setAside_(setAside) {
        if (!encoding.codePage.isEmpty()) {
            decoder_ = QStringDecoder(encoding.codePage.constData());
        }
    }

    // Text from a DXF value by the file's encoding. A file that names no code page is read as UTF-8
    // when its bytes are valid UTF-8 (what other programs write), else as Windows-1252.
    QString decode(const std::string& value) {
        const QByteArray bytes = setAside_.restore(QByteArray::fromStdString(value));
        QString text;
        if (!encoding_.codePage.isEmpty() && decoder_.isValid()) {
            decoder_.resetState();
            text = decoder_.decode(bytes);
        } else {
            text = QString::fromUtf8(bytes);
            if (!encoding_.declared && text.contains(QChar::ReplacementCharacter)) {
                QStringDecoder fallback("windows-1252");
                text = fallback.isValid() ? fallback.decode(bytes) : QString::fromLatin1(bytes);
            }
        }
        if (text.contains(QLatin1String("\\U+"), Qt::CaseInsensitive)) {
            text = replaceUnicodeEscapes(text);
        }
        return text;
    }

    void addLayer(const DL_LayerData& data) override {
        finishPolyline();
        const DL_Attributes a = getAttributes();
        DxfModel::Layer layer;
        layer.name = decode(data.name);
        layer.colour = std::abs(a.getColor());
        if (layer.colour < 1 || layer.colour > 255) {
            layer.colour = 7;
        }
        const int code = lineCodeOfLinetype(decode(a.getLinetype()));
        layer.lineCode = code == 256 ? 0 : code;
        layer.hidden = a.getColor() < 0 || (data.flags & 1) != 0 || data.off;
        model_.layers.push_back(layer);
    }
    void addTextStyle(const DL_StyleData& data) override {
        model_.styles.push_back({decode(data.name), decode(data.primaryFontFile)});
    }
    void addBlock(const DL_BlockData& data) override {
        finishPolyline();
        const QString name = decode(data.name);
        // Model and paper space are the drawing itself, not blocks to insert.
        // R12 files name them with "$" instead of "*".
        const QString plain = name.mid(1);
        if ((name.startsWith(QLatin1Char('*')) || name.startsWith(QLatin1Char('$'))) &&
            (plain.startsWith(QLatin1String("Model_Space"), Qt::CaseInsensitive) ||
             plain.startsWith(QLatin1String("Paper_Space"), Qt::CaseInsensitive))) {
            block_ = nullptr;
            skippingBlock_ = true;
            return;
        }
        model_.blocks.push_back({name, QPointF(data.bpx, data.bpy), {}});
        block_ = &model_.blocks.back();
        skippingBlock_ = false;
    }
    void endBlock() override {
        finishPolyline();
        block_ = nullptr;
        skippingBlock_ = false;
    }
    // An old-style POLYLINE ends with SEQEND (or, in a careless file, at the next entity); dxflib also
    // reports the end of a "section" after every entity, so that cannot close it.
    void endSequence() override { finishPolyline(); }
    void addPoint(const DL_PointData& d) override {
        auto e = start(DxfEntity::Point);
        e.points = {QPointF(d.x, d.y)};
        push(std::move(e));
    }
    void addLine(const DL_LineData& d) override {
        auto e = start(DxfEntity::Line);
        e.points = {QPointF(d.x1, d.y1), QPointF(d.x2, d.y2)};
        push(std::move(e));
    }
    void addArc(const DL_ArcData& d) override {
        auto e = start(DxfEntity::Polyline);
        double a1 = d.angle1, a2 = d.angle2;
        if (!std::isfinite(a1) || !std::isfinite(a2) || !std::isfinite(d.radius)) {
            return;
        }
        a1 = std::fmod(a1, 360.0);
        a2 = std::fmod(a2, 360.0);
        while (a2 <= a1) {
            a2 += 360.0;
        }
        const int steps = std::clamp(static_cast<int>(std::ceil((a2 - a1) / ArcStepDegrees)), 1, 36);
        for (int i = 0; i <= steps; ++i) {
            const double a = (a1 + (a2 - a1) * i / steps) * M_PI / 180.0;
            e.points.emplace_back(d.cx + d.radius * std::cos(a), d.cy + d.radius * std::sin(a));
        }
        push(std::move(e));
    }
    void addCircle(const DL_CircleData& d) override {
        auto e = start(DxfEntity::Circle);
        e.points = {QPointF(d.cx, d.cy)};
        e.radius = d.radius;
        push(std::move(e));
    }
    void addPolyline(const DL_PolylineData& d) override {
        auto e = start((d.flags & 1) ? DxfEntity::Polygon : DxfEntity::Polyline);
        polyline_ = std::make_unique<DxfEntity>(std::move(e));
    }
    void addVertex(const DL_VertexData& d) override {
        if (polyline_ && polyline_->points.size() < static_cast<std::size_t>(MaxCount)) {
            polyline_->points.emplace_back(d.x, d.y);
        }
    }
    void addText(const DL_TextData& d) override {
        auto e = start(DxfEntity::Text);
        // Centred, middle and aligned texts sit on their alignment point.
        e.centred = d.hJustification == 1 || d.hJustification == 4;
        e.points = {e.centred ? QPointF(d.apx, d.apy) : QPointF(d.ipx, d.ipy)};
        e.height = d.height;
        e.rotation = d.angle * 180.0 / M_PI;
        e.text = decode(d.text);
        e.style = decode(d.style);
        push(std::move(e));
    }
    // A long MTEXT comes in chunks of group 3 before its last part in group 1; the bytes are joined
    // before they are decoded, as a character may be split between two chunks.
    void addMTextChunk(const std::string& chunk) override { mtextChunks_ += chunk; }
    void addMText(const DL_MTextData& d) override {
        auto e = start(DxfEntity::Text);
        e.centred = d.attachmentPoint == 2 || d.attachmentPoint == 5 || d.attachmentPoint == 8;
        e.points = {QPointF(d.ipx, d.ipy)};
        e.height = d.height;
        e.rotation = d.angle * 180.0 / M_PI;
        e.text = plainMText(decode(mtextChunks_ + d.text));
        mtextChunks_.clear();
        e.style = decode(d.style);
        push(std::move(e));
    }
    void addInsert(const DL_InsertData& d) override {
        auto e = start(DxfEntity::Insert);
        e.points = {QPointF(d.ipx, d.ipy)};
        e.scaleX = d.sx;
        e.scaleY = d.sy;
        e.rotation = d.angle;
        e.block = decode(d.name);
        push(std::move(e));
    }
    void finishPolyline() {
        if (polyline_) {
            auto e = std::move(polyline_);
            if (!e->points.empty()) {
                place(std::move(*e));
            }
        }
    }

private:
    DxfEntity start(DxfEntity::Kind kind) {
        finishPolyline();
        const DL_Attributes a = getAttributes();
        DxfEntity e;
        e.kind = kind;
        // Entities come in runs on one layer and linetype: their texts are decoded once a run.
        if (a.getLayer() != layerValue_ || !layerDecoded_) {
            layerValue_ = a.getLayer();
            layer_ = decode(layerValue_);
            layerDecoded_ = true;
        }
        e.layer = layer_;
        e.colour = a.getColor();
        if (e.colour != 0 && e.colour != 256) {
            e.colour = std::abs(e.colour);
            if (e.colour < 1 || e.colour > 255) {
                e.colour = 256;
            }
        }
        if (a.getLinetype() != linetypeValue_ || !linetypeDecoded_) {
            linetypeValue_ = a.getLinetype();
            lineCode_ = lineCodeOfLinetype(decode(linetypeValue_));
            linetypeDecoded_ = true;
        }
        e.lineCode = lineCode_;
        return e;
    }
    void push(DxfEntity&& e) { place(std::move(e)); }
    void place(DxfEntity&& e) {
        for (const QPointF& p : e.points) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
                return; // a damaged coordinate: the entity is left out
            }
        }
        if (skippingBlock_) {
            return;
        }
        if (block_) {
            block_->entities.push_back(std::move(e));
        } else {
            model_.entities.push_back(std::move(e));
        }
    }

    DxfModel& model_;
    TextEncoding encoding_;
    const SetAsideValues& setAside_;
    QStringDecoder decoder_;
    DxfModel::Block* block_ = nullptr;
    bool skippingBlock_ = false;
    std::unique_ptr<DxfEntity> polyline_;
    std::string mtextChunks_;
    std::string layerValue_, linetypeValue_; // as the file wrote them, for the last entity
    QString layer_;
    int lineCode_ = 256;
    bool layerDecoded_ = false, linetypeDecoded_ = false;
};

// The value of a count group as dxflib reads it: strtol takes the leading number and ignores what
// follows ("200000000x" counts 200000000), so the cap must look at the same prefix.
std::optional<long long> leadingNumber(const QByteArray& value) {
    const std::string text = value.toStdString();
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) {
        return std::nullopt;
    }
    return errno == ERANGE ? (v < 0 ? -1 : MaxCount + 1) : v;
}

struct CheckedText {
    std::string text;
    TextEncoding encoding;
    std::size_t entities = 0; // at most this many entities in the ENTITIES section
    SetAsideValues setAside;  // the long texts, out of dxflib's reach
};

// Checks that the bytes are group code and value pairs, that the file is whole (every section
// closed, the end mark present) and bounds the counts in it, so the reader never allocates by a
// damaged number. Returns the text to read and how its texts are encoded.
CheckedText checkedDxfText(const QByteArray& content, const QString& name) {
    if (content.startsWith("AC10")) {
        throw readError(name, QStringLiteral("i disegni DWG non possono essere letti; salvarlo come DXF"));
    }
    if (content.startsWith("AutoCAD Binary DXF")) {
        throw readError(name,
                        QStringLiteral("i DXF binari non possono essere letti; salvarlo come DXF di testo"));
    }
    const auto truncated = [&] {
        return readError(name, QStringLiteral("il file è incompleto (troncato o danneggiato)"));
    };
    CheckedText checked;
    std::string& out = checked.text;
    out.reserve(static_cast<std::size_t>(content.size()) + 64);
    qsizetype pos = 0;
    long long line = 0;
    bool sawSection = false;
    bool inSection = false;
    bool sawEnd = false;
    bool sectionNamed = false; // the section's name (its first group 2) has been read
    bool inEntities = false;
    QByteArray variable; // the header variable whose value comes next
    QByteArray version;
    QByteArray codePage;
    const qsizetype size = content.size();
    auto nextLine = [&](QByteArray& text) {
        if (pos >= size) {
            return false;
        }
        qsizetype end = content.indexOf('\n', pos);
        if (end < 0) {
            end = size;
        }
        text = content.mid(pos, end - pos);
        if (text.endsWith('\r')) {
            text.chop(1);
        }
        pos = end + 1;
        ++line;
        return true;
    };
    QByteArray codeText, value;
    while (!sawEnd && nextLine(codeText)) {
        const QByteArray trimmed = codeText.trimmed();
        if (trimmed.isEmpty() && pos >= size) {
            break;
        }
        bool ok = false;
        const int code = trimmed.toInt(&ok);
        if (!ok || code < 0 || code > 1071) {
            throw readError(name, QStringLiteral("il file non è un DXF valido (riga %1)").arg(line));
        }
        if (!nextLine(value)) {
            throw truncated();
        }
        if (value.contains('\0')) {
            throw readError(name, QStringLiteral("il file non è un DXF valido (riga %1)").arg(line));
        }
        if ((code >= 71 && code <= 79) || (code >= 90 && code <= 99)) {
            const auto v = leadingNumber(value.trimmed());
            if (v && (*v < 0 || *v > MaxCount)) {
                value = QByteArray::number(std::clamp<long long>(*v, 0, MaxCount));
            }
        }
        if (code == 0) {
            const QByteArray word = value.trimmed();
            if (word == "SECTION") {
                if (inSection) {
                    throw truncated(); // the previous section never ended
                }
                sawSection = inSection = true;
                sectionNamed = false;
                inEntities = false;
            } else if (word == "ENDSEC") {
                inSection = false;
                inEntities = false;
            } else if (word == "EOF") {
                sawEnd = true;
            } else if (inEntities && word != "VERTEX" && word != "SEQEND") {
                ++checked.entities;
            }
        } else if (code == 2 && inSection && !sectionNamed) {
            sectionNamed = true;
            inEntities = value.trimmed() == "ENTITIES";
        }
        if (code == 9) {
            variable = value.trimmed();
        } else if (!variable.isEmpty()) {
            if (variable == "$ACADVER") {
                version = value.trimmed().toUpper();
            } else if (variable == "$DWGCODEPAGE") {
                codePage = value.trimmed();
            }
            variable.clear();
        }
        out += std::to_string(code);
        out += '\n';
        if (value.size() > MaxReaderValue || value.contains(SetAsideMark)) {
            if (isTextGroup(code)) {
                out += checked.setAside.mark(value);
            } else if (const QByteArray number = value.trimmed(); number.size() <= MaxReaderValue) {
                out.append(number.constData(), static_cast<std::size_t>(number.size()));
            } else {
                throw readError(name, QStringLiteral("il file non è un DXF valido (riga %1)").arg(line));
            }
        } else {
            out.append(value.constData(), static_cast<std::size_t>(value.size()));
        }
        out += '\n';
    }
    if (!sawSection) {
        throw readError(name, QStringLiteral("il file non è un DXF valido"));
    }
    if (inSection || !sawEnd) {
        throw truncated();
    }
    // 2007 (AC1021) and later: UTF-8 whatever the code page says.
    if (version.startsWith("AC") && version.mid(2).toInt() >= 1021) {
        checked.encoding = {QByteArray(), true};
    } else if (!codePage.isEmpty()) {
        const QByteArray decoder = codePageDecoder(codePage);
        checked.encoding = {decoder.isEmpty() ? QByteArray("windows-1252") : decoder, true};
    }
    return checked;
}

// Names fit the 40 bytes of DESCR and texts the 254 of TEXT, cut between characters.
QString fitBytes(const QString& text, int bytes) {
    QString out = text;
    while (out.toUtf8().size() > bytes) {
        out.chop(1);
    }
    return out;
}
QString fitName(const QString& name) {
    return fitBytes(name, drawingFieldSpec(DrawingField::Descr).width);
}

// How many records the import makes of the drawing (of an entity: as addToStore below makes them).
std::size_t recordsFor(const std::vector<DxfEntity>& entities) {
    std::size_t records = 0;
    for (const DxfEntity& e : entities) {
        switch (e.kind) {
        case DxfEntity::Polygon:
            records += 1 + e.points.size();
            break;
        case DxfEntity::Polyline:
            records += e.points.size() > 1 ? e.points.size() - 1 : 1;
            break;
        default:
            records += 1;
        }
    }
    return records;
}
std::size_t recordsFor(const DxfModel& model) {
    std::size_t records = 1 + model.layers.size() + model.styles.size() + recordsFor(model.entities);
    for (const DxfModel::Block& block : model.blocks) {
        records += 1 + recordsFor(block.entities);
    }
    return records;
}

void addToStore(DrawingStore& store, const DxfEntity& e, QPointF offset, const std::set<QString>& defined,
                const std::set<QString>& styles) {
    store.SetCurrentLayer(e.layer.isEmpty() ? QStringLiteral("0") : fitName(e.layer));
    store.SetCurrentColor(e.colour);
    store.SetCurrentLineStyle(e.lineCode);
    auto at = [&](std::size_t i) { return e.points[i] - offset; };
    switch (e.kind) {
    case DxfEntity::Line:
        store.AddLine(QString(), at(0).x(), at(0).y(), at(1).x(), at(1).y());
        break;
    case DxfEntity::Point:
        store.AddPoint(QString(), at(0).x(), at(0).y());
        break;
    case DxfEntity::Circle:
        store.AddCircle(QString(), at(0).x(), at(0).y(), e.radius);
        break;
    case DxfEntity::Polygon:
        store.BeginPolygon(QString(), 7, QString());
        for (std::size_t i = 0; i < e.points.size(); ++i) {
            store.AddVertex(at(i).x(), at(i).y());
        }
        break;
    case DxfEntity::Polyline: {
        // An open polyline is its lines under one id, as the plan keeps its own polylines.
        QString id;
        for (std::size_t i = 0; i + 1 < e.points.size(); ++i) {
            store.AddLine(id, at(i).x(), at(i).y(), at(i + 1).x(), at(i + 1).y());
            if (i == 0) {
                id = store.CurrentId();
            }
        }
        if (e.points.size() == 1) {
            store.AddPoint(QString(), at(0).x(), at(0).y());
        }
        break;
    }
    case DxfEntity::Text:
        store.SetCurrentTextStyle(styles.count(e.style) ? fitName(e.style) : QString());
        store.AddText(QString(), at(0).x(), at(0).y(), e.centred ? QStringLiteral("C") : QStringLiteral("L"),
                      e.height, 0, e.rotation, fitBytes(e.text, drawingFieldSpec(DrawingField::Text).width));
        break;
    case DxfEntity::Insert:
        if (defined.count(fitName(e.block))) {
            store.InsertBlock(QString(), fitName(e.block), at(0).x(), at(0).y(), e.scaleX, e.scaleY,
                              e.rotation, QString());
        }
        break;
    }
}

} // namespace

namespace DxfFile {

DxfModel readBytes(const QByteArray& content, const QString& name) {
    CheckedText checked = checkedDxfText(content, name);
    DxfModel model;
    Reader reader(model, checked.encoding, checked.setAside);
    try {
        // Every entity group may give one entity: room for them all, so the list is not moved as it
        // grows.
        model.entities.reserve(checked.entities);
        std::istringstream stream(std::move(checked.text));
        DL_Dxf dxf;
        if (!dxf.in(stream, &reader)) {
            throw readError(name, QStringLiteral("il file non è un DXF valido"));
        }
        reader.finishPolyline();
    } catch (const std::bad_alloc&) {
        throw readError(name, QStringLiteral("il disegno è troppo grande"));
    } catch (const AppError&) {
        throw;
    } catch (const std::exception&) {
        throw readError(name, QStringLiteral("il file non è un DXF valido"));
    }
    return model;
}

DxfModel read(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        throw AppError(ErrorCodes::FileNotFound, QStringLiteral("File non trovato: %1").arg(path));
    }
    if (info.size() > MaxFileBytes) {
        throw readError(path, QStringLiteral("il file è troppo grande"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppError(ErrorCodes::PermissionDenied,
                       QStringLiteral("Impossibile aprire il file %1").arg(path));
    }
    return readBytes(file.readAll(), path);
}

Importer::Importer(DrawingStore& store, const DxfModel& model) : store_(store) {
    // Layer "0" keeps number 0, as in every database of the control.
    store.DefineLayer(QStringLiteral("0"), 7, 0);
    for (const DxfModel::Layer& layer : model.layers) {
        store.DefineLayer(fitName(layer.name), layer.colour, layer.lineCode);
        if (layer.hidden) {
            store.HideLayer(fitName(layer.name));
        }
    }
    for (const DxfModel::Style& style : model.styles) {
        if (!style.name.isEmpty()) {
            store.DefineTextStyle(fitName(style.name), style.font, 400, 0, 1.0);
            styles_.insert(style.name);
        }
    }
    // A block is defined once the blocks it inserts are; inserts of unknown blocks, or of blocks in a
    // loop, are left out.
    std::map<QString, const DxfModel::Block*> byName;
    for (const DxfModel::Block& block : model.blocks) {
        byName.emplace(fitName(block.name), &block);
    }
    std::set<QString> pending;
    for (const auto& [name, block] : byName) {
        pending.insert(name);
    }
    bool progress = true;
    while (!pending.empty()) {
        std::vector<QString> ready;
        for (const QString& name : pending) {
            const auto* block = byName[name];
            const bool waits =
                std::any_of(block->entities.begin(), block->entities.end(), [&](const DxfEntity& e) {
                    const QString inner = fitName(e.block);
                    return e.kind == DxfEntity::Insert && inner != name && pending.count(inner) && progress;
                });
            if (!waits) {
                ready.push_back(name);
            }
        }
        progress = !ready.empty();
        if (!progress) {
            continue; // the next pass defines the blocks of a loop without their inner inserts
        }
        for (const QString& name : ready) {
            const auto* block = byName[name];
            store.SetCurrentLayer(QStringLiteral("0"));
            store.BeginBlock(name);
            for (const DxfEntity& e : block->entities) {
                addToStore(store, e, block->base, defined_, styles_);
            }
            store.EndBlock();
            defined_.insert(name);
            pending.erase(name);
        }
    }
}

void Importer::add(const DxfEntity& entity) {
    addToStore(store_, entity, QPointF(0, 0), defined_, styles_);
}

void importInto(DrawingStore& target, const DxfModel& model) {
    if (!target.isOpen()) {
        throw AppError(ErrorCodes::DrawingNotOpen, QStringLiteral("Nessun database di disegno aperto"));
    }
    // Built whole aside and swapped in at the end: a failure half-way leaves the database as it was.
    DrawingStore store;
    store.OpenScratchDb(target.table()->idCounter());
    store.reserveRecords(recordsFor(model));
    Importer importer(store, model);
    for (const DxfEntity& e : model.entities) {
        importer.add(e);
    }
    target.ReplaceContentWith(std::move(store));
    target.SetCurrentLayer(QStringLiteral("0"));
    target.SetCurrentColor(256);
    target.SetCurrentLineStyle(256);
    target.SetCurrentTextStyle(QString());
}

} // namespace DxfFile

namespace {

// A number the export cannot put in the file: not finite, or longer than a DXF value of ours may be.
// The entity is filled in by the exporter as the failure passes through it.
struct UnwritableNumber {
    double value = 0;
    QString entity;
};

// dxflib's writer, with the file it writes kept in memory: the export is checked and put in place
// whole through the safe path, and a failure leaves the previous file as it was. Numbers are written
// as the shortest decimal that reads back the same value.
class MemoryWriter : public DL_WriterA {
public:
    MemoryWriter() : DL_WriterA("", DL_Codes::AC1015) {} // the file name opens nothing

    void dxfReal(int gc, double value) const override {
        // A plan's coordinates are metres: a number that needs more digits than this is a damaged
        // value, refused rather than written as something else.
        char digits[64];
        const auto [end, error] =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
        if (!std::isfinite(value) || error != std::errc()) {
            throw UnwritableNumber{value, {}};
        }
        std::string text(digits, end);
        if (text.find('.') == std::string::npos) {
            text += ".0";
        }
        dxfString(gc, text);
    }
    void dxfInt(int gc, int value) const override { dxfString(gc, std::to_string(value)); }
    void dxfHex(int gc, int value) const override {
        char digits[12];
        std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(value));
        dxfString(gc, digits);
    }
    void dxfString(int gc, const char* value) const override { dxfString(gc, std::string(value)); }
    void dxfString(int gc, const std::string& value) const override {
        // dxflib leaves a text style's group 3 (its font file) empty and names the font only in
        // extended data, where readers look for TrueType families: the font goes into group 3.
        const std::string& text = (gc == 3 && styleFont_) ? *styleFont_ : value;
        out_ += gc < 10 ? "  " : (gc < 100 ? " " : "");
        out_ += std::to_string(gc);
        out_ += '\n';
        out_ += text;
        out_ += '\n';
        if (gc == 3) {
            styleFont_.reset();
        }
    }

    // The font file the next text style written names in its group 3.
    void setStyleFont(const std::string& font) { styleFont_ = font; }
    const std::string& bytes() const { return out_; }

    // The group pairs written so far, in order.
    std::vector<std::pair<int, std::string_view>> pairs() const {
        std::vector<std::pair<int, std::string_view>> out;
        const std::string_view all(out_);
        std::size_t at = 0;
        while (at < all.size()) {
            const std::size_t codeEnd = all.find('\n', at);
            const std::size_t valueEnd =
                codeEnd == std::string_view::npos ? codeEnd : all.find('\n', codeEnd + 1);
            if (valueEnd == std::string_view::npos) {
                break;
            }
            int code = 0;
            const std::string_view codeText = all.substr(at, codeEnd - at);
            const std::size_t first = codeText.find_first_not_of(' ');
            std::from_chars(codeText.data() + first, codeText.data() + codeText.size(), code);
            out.emplace_back(code, all.substr(codeEnd + 1, valueEnd - codeEnd - 1));
            at = valueEnd + 1;
        }
        return out;
    }

    // dxflib writes no drawing extents, and a reader that sizes its page from the header's $EXTMIN and
    // $EXTMAX (LibreOffice Draw) then refuses the file as empty: the extents of the points of the
    // ENTITIES section go into the header, before the handle seed.
    void setExtents() {
        double minX = std::numeric_limits<double>::max(), minY = minX;
        double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
        std::string_view section;
        bool sectionName = false;
        for (const auto& [code, value] : pairs()) {
            if (sectionName && code == 2) {
                section = value;
            }
            sectionName = code == 0 && value == "SECTION";
            if (section != "ENTITIES" || (code != 10 && code != 11 && code != 20 && code != 21)) {
                continue;
            }
            double v = 0;
            if (std::from_chars(value.data(), value.data() + value.size(), v).ec != std::errc()) {
                continue;
            }
            if (code == 10 || code == 11) {
                minX = std::min(minX, v);
                maxX = std::max(maxX, v);
            } else {
                minY = std::min(minY, v);
                maxY = std::max(maxY, v);
            }
        }
        if (minX > maxX || minY > maxY) {
            return; // nothing drawn: no extents to give
        }
        const std::string seed = "  9\n$HANDSEED\n";
        const std::size_t at = out_.find(seed);
        if (at == std::string::npos) {
            return;
        }
        const std::string all = std::move(out_);
        out_ = all.substr(0, at);
        dxfString(9, "$EXTMIN");
        dxfReal(10, minX);
        dxfReal(20, minY);
        dxfReal(30, 0.0);
        dxfString(9, "$EXTMAX");
        dxfReal(10, maxX);
        dxfReal(20, maxY);
        dxfReal(30, 0.0);
        out_ += all.substr(at);
    }

    // dxflib writes the header's $HANDSEED as FFFF before any handle is known; a reader that adds
    // objects takes its handles from there, so it must lie above every handle of the file.
    void setHandleSeed() {
        unsigned long highest = 0;
        bool seedValue = false; // the seed's own value is written under group 5 too
        for (const auto& [code, value] : pairs()) {
            if (std::exchange(seedValue, code == 9 && value == "$HANDSEED")) {
                continue;
            }
            if (code == 5 || code == 105) {
                unsigned long h = 0;
                std::from_chars(value.data(), value.data() + value.size(), h, 16);
                highest = std::max(highest, h);
            }
        }
        char seed[24];
        std::snprintf(seed, sizeof seed, "%lX", std::max(highest + 1, getNextHandle()));
        const std::string written = "$HANDSEED\n  5\nFFFF\n";
        const std::size_t at = out_.find(written);
        if (at != std::string::npos) {
            out_.replace(at, written.size(), std::string("$HANDSEED\n  5\n") + seed + "\n");
        }
    }

private:
    mutable std::string out_;
    mutable std::optional<std::string> styleFont_;
};

// The application name under which polygons and inserts carry their texts.
constexpr const char* TextAppId = "VENTILARI";

struct ExportLayer {
    QString name;
    int colour = 7;
    int lineCode = 0;
    bool hidden = false;
};

std::string descrName(const DrawingTable& table, DrawingTable::RecNo rec) {
    return encode(table.field(rec, DrawingField::Descr).trimmed());
}

class Exporter {
public:
    Exporter(const DrawingTable& table, DL_Dxf& dxf, MemoryWriter& dw) : table_(table), dxf_(dxf), dw_(dw) {
        const auto [first, last] = table.sectionRange(DrawingSection::Layer);
        for (std::size_t pos = first; pos < last; ++pos) {
            const auto rec = table.atPosition(pos);
            if (table.isDeleted(rec)) {
                continue;
            }
            ExportLayer layer;
            layer.name = table.field(rec, DrawingField::Descr).trimmed();
            layer.colour = std::clamp(table.field(rec, DrawingField::EColor).toInt(), 1, 255);
            layer.lineCode = table.field(rec, DrawingField::ELine).toInt();
            layer.hidden = table.rawField(rec, DrawingField::Text) == "H";
            layers_[table.rawField(rec, DrawingField::Id).trimmed().toLongLong()] = layer;
        }
        if (std::none_of(layers_.begin(), layers_.end(),
                         [](const auto& l) { return l.second.name == "0"; })) {
            layers_[-1] = ExportLayer{QStringLiteral("0"), 7, 0, false};
        }
        const auto [bFirst, bLast] = table.sectionRange(DrawingSection::Block);
        for (std::size_t pos = bFirst; pos < bLast; ++pos) {
            const auto rec = table.atPosition(pos);
            if (!table.isDeleted(rec)) {
                blocks_.emplace_back(table.rawField(rec, DrawingField::Id).trimmed(), descrName(table, rec));
            }
        }
        const auto [sFirst, sLast] = table.sectionRange(DrawingSection::TextStyle);
        for (std::size_t pos = sFirst; pos < sLast; ++pos) {
            const auto rec = table.atPosition(pos);
            if (!table.isDeleted(rec)) {
                styles_[table.rawField(rec, DrawingField::Id).trimmed()] = {
                    descrName(table, rec), encode(table.field(rec, DrawingField::Text))};
            }
        }
    }

    void run() {
        dxf_.writeHeader(dw_);
        dw_.sectionEnd();

        dw_.sectionTables();
        dxf_.writeVPort(dw_);
        writeLinetypes();
        dw_.tableLayers(static_cast<int>(layers_.size()));
        for (const auto& [number, layer] : layers_) {
            dxf_.writeLayer(
                dw_, DL_LayerData(encode(layer.name), 0, layer.hidden),
                DL_Attributes(std::string(), layer.colour, -1, linetypeOfLineCode(layer.lineCode), 1.0));
        }
        dw_.tableEnd();
        dw_.tableStyle(static_cast<int>(styles_.size()) + 1);
        dw_.setStyleFont("txt");
        dxf_.writeStyle(dw_, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
        for (const auto& [id, style] : styles_) {
            const std::string font = style.second.empty() ? std::string("txt") : style.second;
            dw_.setStyleFont(font);
            dxf_.writeStyle(dw_, DL_StyleData(style.first, 0, 0.0, 1.0, 0.0, 0, 2.5, font, ""));
        }
        dw_.tableEnd();
        dxf_.writeView(dw_);
        dxf_.writeUcs(dw_);
        dw_.tableAppid(2);
        dxf_.writeAppid(dw_, "ACAD");
        dxf_.writeAppid(dw_, TextAppId);
        dw_.tableEnd();
        dxf_.writeDimStyle(dw_, 1, 1, 1, 1, 1);
        dxf_.writeBlockRecord(dw_);
        for (const auto& [id, name] : blocks_) {
            dxf_.writeBlockRecord(dw_, name);
        }
        dw_.tableEnd();
        dw_.sectionEnd();

        dw_.sectionBlocks();
        for (const char* space : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
            dxf_.writeBlock(dw_, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
            dxf_.writeEndBlock(dw_, space);
        }
        for (const auto& [id, name] : blocks_) {
            dxf_.writeBlock(dw_, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
            const auto [first, last] = table_.keyRange(DrawingSection::BlockMember, id);
            for (std::size_t pos = first; pos < last; ++pos) {
                const auto rec = table_.atPosition(pos);
                if (!table_.isDeleted(rec)) {
                    writeEntity(rec);
                }
            }
            dxf_.writeEndBlock(dw_, name);
        }
        dw_.sectionEnd();

        dw_.sectionEntities();
        for (DrawingTable::RecNo rec = 0; rec < table_.size(); ++rec) {
            if (!table_.isDeleted(rec) && table_.rawField(rec, DrawingField::Section) == "E") {
                writeEntity(rec);
            }
        }
        dw_.sectionEnd();
        writeObjects();
        dw_.dxfEOF();
        dw_.setExtents();
        dw_.setHandleSeed();
    }

private:
    // The handle of the block record of each space, as dxflib wrote them in the tables.
    std::map<std::string, std::string> spaceRecords() const {
        std::map<std::string, std::string> records;
        bool inRecord = false;
        std::string handle;
        for (const auto& [code, value] : dw_.pairs()) {
            if (code == 0) {
                inRecord = value == "BLOCK_RECORD";
                handle.clear();
            } else if (inRecord && code == 5) {
                handle = value;
            } else if (inRecord && code == 2 && !value.empty() && value.front() == '*') {
                records[std::string(value)] = handle;
            }
        }
        return records;
    }

    // The OBJECTS section: the root dictionary and the dictionaries a reader expects below it, each
    // object naming its owner (group 330) as the dictionary that lists it, and the three layouts listed
    // in the layout dictionary and tied to their spaces' block records. The handles are those dxflib's
    // tables and blocks already refer to.
    void writeObjects() {
        const std::map<std::string, std::string> spaces = spaceRecords();
        const auto space = [&](const char* name) {
            const auto it = spaces.find(name);
            return it == spaces.end() ? std::string("0") : it->second;
        };
        const auto object = [&](const char* type, const char* handle, const char* owner) {
            dw_.dxfString(0, type);
            dw_.dxfString(5, handle);
            dw_.dxfString(330, owner);
        };
        const auto dictionary = [&](const char* handle, const char* owner,
                                    std::initializer_list<std::pair<const char*, const char*>> entries) {
            object("DICTIONARY", handle, owner);
            dw_.dxfString(100, "AcDbDictionary");
            dw_.dxfInt(281, 1);
            for (const auto& [name, entry] : entries) {
                dw_.dxfString(3, name);
                dw_.dxfString(350, entry);
            }
        };
        dw_.dxfString(0, "SECTION");
        dw_.dxfString(2, "OBJECTS");
        dictionary("C", "0",
                   {{"ACAD_GROUP", "D"},
                    {"ACAD_LAYOUT", "1A"},
                    {"ACAD_MLINESTYLE", "17"},
                    {"ACAD_PLOTSETTINGS", "19"},
                    {"ACAD_PLOTSTYLENAME", "E"}});
        dictionary("D", "C", {});
        object("ACDBDICTIONARYWDFLT", "E", "C");
        dw_.dxfString(100, "AcDbDictionary");
        dw_.dxfInt(281, 1);
        dw_.dxfString(3, "Normal");
        dw_.dxfString(350, "F");
        dw_.dxfString(100, "AcDbDictionaryWithDefault");
        dw_.dxfString(340, "F");
        object("ACDBPLACEHOLDER", "F", "E");
        dictionary("17", "C", {{"Standard", "18"}});
        object("MLINESTYLE", "18", "17");
        dw_.dxfString(100, "AcDbMlineStyle");
        dw_.dxfString(2, "Standard");
        dw_.dxfInt(70, 0);
        dw_.dxfString(3, "");
        dw_.dxfInt(62, 256);
        dw_.dxfReal(51, 90.0);
        dw_.dxfReal(52, 90.0);
        dw_.dxfInt(71, 2);
        for (const double offset : {0.5, -0.5}) {
            dw_.dxfReal(49, offset);
            dw_.dxfInt(62, 256);
            dw_.dxfString(6, "BYLAYER");
        }
        dictionary("19", "C", {});
        dictionary("1A", "C", {{"Layout1", "1E"}, {"Layout2", "26"}, {"Model", "22"}});
        writeLayout("1E", "Layout1", 1, space("*Paper_Space"));
        writeLayout("22", "Model", 0, space("*Model_Space"));
        writeLayout("26", "Layout2", 2, space("*Paper_Space0"));
        dw_.dxfString(0, "ENDSEC");
    }

    // A layout on an A4 sheet in millimetres, with the plot settings a reader needs and no more.
    void writeLayout(const char* handle, const char* name, int tab, const std::string& blockRecord) {
        dw_.dxfString(0, "LAYOUT");
        dw_.dxfString(5, handle);
        dw_.dxfString(330, "1A");
        dw_.dxfString(100, "AcDbPlotSettings");
        dw_.dxfString(1, "");
        dw_.dxfString(4, "A4");
        dw_.dxfString(6, "");
        for (const int code : {40, 41, 42, 43}) {
            dw_.dxfReal(code, 0.0);
        }
        dw_.dxfReal(44, 210.0);
        dw_.dxfReal(45, 297.0);
        for (const int code : {46, 47, 48, 49, 140, 141}) {
            dw_.dxfReal(code, 0.0);
        }
        dw_.dxfReal(142, 1.0);
        dw_.dxfReal(143, 1.0);
        dw_.dxfInt(70, tab == 0 ? 1712 : 688);
        dw_.dxfInt(72, 1);
        dw_.dxfInt(73, 0);
        dw_.dxfInt(74, 5);
        dw_.dxfString(7, "");
        dw_.dxfInt(75, 16);
        dw_.dxfReal(147, 1.0);
        dw_.dxfReal(148, 0.0);
        dw_.dxfReal(149, 0.0);
        dw_.dxfString(100, "AcDbLayout");
        dw_.dxfString(1, name);
        dw_.dxfInt(70, 1);
        dw_.dxfInt(71, tab);
        dw_.dxfReal(10, 0.0); // the limits are plane points
        dw_.dxfReal(20, 0.0);
        dw_.dxfReal(11, 420.0);
        dw_.dxfReal(21, 297.0);
        dw_.coord(12, 0.0, 0.0);
        dw_.coord(14, 0.0, 0.0);
        dw_.coord(15, 0.0, 0.0);
        dw_.dxfReal(146, 0.0);
        dw_.coord(13, 0.0, 0.0);
        dw_.coord(16, 1.0, 0.0);
        dw_.coord(17, 0.0, 1.0);
        dw_.dxfInt(76, 0);
        dw_.dxfString(330, blockRecord);
    }

    void writeLinetypes() {
        // Dash patterns in drawing units, as the common definitions have them.
        static double dashed[] = {0.5, -0.25};
        static double dot[] = {0.0, -0.25};
        static double dashdot[] = {0.5, -0.25, 0.0, -0.25};
        static double divide[] = {0.5, -0.25, 0.0, -0.25, 0.0, -0.25};
        dw_.tableLinetypes(7);
        dxf_.writeLinetype(dw_, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
        dxf_.writeLinetype(dw_, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
        dxf_.writeLinetype(dw_, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
        dxf_.writeLinetype(dw_, DL_LinetypeData("DASHED", "Dashed __ __ __", 0, 2, 0.75, dashed));
        dxf_.writeLinetype(dw_, DL_LinetypeData("DOT", "Dot . . . .", 0, 2, 0.25, dot));
        dxf_.writeLinetype(dw_, DL_LinetypeData("DASHDOT", "Dash dot __ . __ .", 0, 4, 1.0, dashdot));
        dxf_.writeLinetype(dw_, DL_LinetypeData("DIVIDE", "Divide __ . . __", 0, 6, 1.25, divide));
        dw_.tableEnd();
    }

    DL_Attributes attributes(DrawingTable::RecNo rec) const {
        const auto it = layers_.find(table_.rawField(rec, DrawingField::Layer).trimmed().toLongLong());
        const std::string layer = it == layers_.end() ? std::string("0") : encode(it->second.name);
        const QByteArray colourText = table_.rawField(rec, DrawingField::EColor).trimmed();
        int colour = colourText.isEmpty() ? 256 : colourText.toInt();
        if (colour != 0 && colour != 256 && (colour < 1 || colour > 255)) {
            colour = 256;
        }
        const QByteArray lineText = table_.rawField(rec, DrawingField::ELine).trimmed();
        const int line = lineText.isEmpty() ? 256 : lineText.toInt();
        return DL_Attributes(layer, colour, -1, linetypeOfLineCode(line), 1.0);
    }

    void writeEntity(DrawingTable::RecNo rec) {
        try {
            writeEntityGroups(rec);
        } catch (UnwritableNumber& failure) {
            failure.entity = QStringLiteral("%1 %2").arg(
                QString::fromUtf8(table_.rawField(rec, DrawingField::Descr).left(DrawingKindWidth).trimmed()),
                table_.field(rec, DrawingField::Id).trimmed());
            throw;
        }
    }

    void writeEntityGroups(DrawingTable::RecNo rec) {
        const QByteArray descr = table_.rawField(rec, DrawingField::Descr);
        const QByteArray kind = descr.left(DrawingKindWidth);
        const QByteArray parameter = descr.mid(DrawingKindWidth).trimmed();
        auto n = [&](DrawingField f) { return table_.number(rec, f); };
        const DL_Attributes a = attributes(rec);
        if (kind.startsWith("LINE")) {
            dxf_.writeLine(dw_,
                           DL_LineData(n(DrawingField::VX1), n(DrawingField::VY1), 0, n(DrawingField::VX2),
                                       n(DrawingField::VY2), 0),
                           a);
        } else if (kind.startsWith("POLYGON")) {
            std::vector<QPointF> vertices;
            const auto [first, last] =
                table_.keyRange(DrawingSection::Vertex, table_.rawField(rec, DrawingField::Id).trimmed());
            for (std::size_t pos = first; pos < last; ++pos) {
                const auto v = table_.atPosition(pos);
                if (!table_.isDeleted(v)) {
                    vertices.emplace_back(table_.number(v, DrawingField::VX1),
                                          table_.number(v, DrawingField::VY1));
                }
            }
            if (vertices.empty()) {
                return;
            }
            dxf_.writePolyline(dw_, DL_PolylineData(static_cast<int>(vertices.size()), 0, 0, 1), a);
            for (const QPointF& v : vertices) {
                dxf_.writeVertex(dw_, DL_VertexData(v.x(), v.y(), 0, 0));
            }
            writeOwnText(rec);
            dxf_.writePolylineEnd(dw_);
        } else if (kind.startsWith("INSERT")) {
            const auto block = std::find_if(blocks_.begin(), blocks_.end(),
                                            [&](const auto& b) { return b.first == parameter; });
            if (block == blocks_.end()) {
                return;
            }
            dxf_.writeInsert(dw_,
                             DL_InsertData(block->second, n(DrawingField::VX1), n(DrawingField::VY1), 0,
                                           n(DrawingField::VX2), n(DrawingField::VY2), 1,
                                           n(DrawingField::Rad), 1, 1, 0, 0),
                             a);
            writeOwnText(rec);
        } else if (kind.contains("TEXT")) {
            const bool centred = parameter.startsWith('C');
            const auto style = styles_.find(parameter.mid(1));
            const std::string styleName =
                style == styles_.end() ? std::string("Standard") : style->second.first;
            const double x = n(DrawingField::VX1), y = n(DrawingField::VY1);
            dxf_.writeText(dw_,
                           DL_TextData(x, y, 0, x, y, 0, n(DrawingField::Rad), 1.0, 0, centred ? 1 : 0, 0,
                                       encode(table_.field(rec, DrawingField::Text)), styleName,
                                       n(DrawingField::VX2) * M_PI / 180.0),
                           a);
        } else if (kind.trimmed() == "POINT") {
            dxf_.writePoint(dw_, DL_PointData(n(DrawingField::VX1), n(DrawingField::VY1), 0), a);
        } else if (kind.startsWith("CIRCLE")) {
            dxf_.writeCircle(
                dw_, DL_CircleData(n(DrawingField::VX1), n(DrawingField::VY1), 0, n(DrawingField::Rad)), a);
        }
    }

    // A polygon or an insert may carry a text of its own, which the plan does not draw: it travels
    // as the entity's extended data, where readers keep it without showing it.
    void writeOwnText(DrawingTable::RecNo rec) {
        const QString text = table_.field(rec, DrawingField::Text);
        if (!text.isEmpty()) {
            dw_.dxfString(1001, TextAppId);
            dw_.dxfString(1000, encode(text));
        }
    }

    const DrawingTable& table_;
    DL_Dxf& dxf_;
    MemoryWriter& dw_;
    std::map<long long, ExportLayer> layers_; // by number, so they are written in the order of definition
    std::vector<std::pair<QByteArray, std::string>> blocks_;
    std::map<QByteArray, std::pair<std::string, std::string>> styles_;
};

} // namespace

namespace DxfFile {

void write(const DrawingTable& table, const QString& path) {
    DL_Dxf dxf; // writes the version MemoryWriter is made for
    MemoryWriter dw;
    try {
        Exporter(table, dxf, dw).run();
    } catch (const UnwritableNumber& failure) {
        const QString what = failure.entity.isEmpty()
                                 ? QStringLiteral("un valore non può essere scritto (%1)").arg(failure.value)
                                 : QStringLiteral("l'entità %1 ha un valore che non può essere scritto (%2)")
                                       .arg(failure.entity)
                                       .arg(failure.value);
        throw AppError(ErrorCodes::Overflow,
                       QStringLiteral("Impossibile scrivere il file %1: %2").arg(path, what));
    }
    QString reason;
    if (!SafeFile::write(path, dw.bytes(), &reason)) {
        throw FileWriteError(ErrorCodes::PathFileAccess, path, reason);
    }
}

} // namespace DxfFile
