#include "platform/cad/DxfFile.h"

#include "core/AppError.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTable.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>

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

// Text from a DXF value: UTF-8 when it is valid UTF-8 (newer files), else the single-byte code page
// of older ones; \U+XXXX escapes become their characters.
QString decode(const std::string& value) {
    const QByteArray bytes = QByteArray::fromStdString(value);
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter)) {
        text = QString::fromLatin1(bytes);
    }
    if (text.contains(QLatin1String("\\U+"), Qt::CaseInsensitive)) {
        static const QRegularExpression escape(QStringLiteral("\\\\[Uu]\\+([0-9A-Fa-f]{4})"));
        QString out;
        qsizetype last = 0;
        auto it = escape.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            out += text.mid(last, m.capturedStart() - last);
            out += QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
            last = m.capturedEnd();
        }
        text = out + text.mid(last);
    }
    return text;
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

class Reader : public DL_CreationAdapter {
public:
    explicit Reader(DxfModel& model) : model_(model) {}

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
        if (name.startsWith(QLatin1String("*Model_Space"), Qt::CaseInsensitive) ||
            name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive)) {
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
    void endSection() override { finishPolyline(); }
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
    void addMText(const DL_MTextData& d) override {
        auto e = start(DxfEntity::Text);
        e.centred = d.attachmentPoint == 2 || d.attachmentPoint == 5 || d.attachmentPoint == 8;
        e.points = {QPointF(d.ipx, d.ipy)};
        e.height = d.height;
        e.rotation = d.angle * 180.0 / M_PI;
        e.text = plainMText(decode(d.text));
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
        e.layer = decode(a.getLayer());
        e.colour = a.getColor();
        if (e.colour != 0 && e.colour != 256) {
            e.colour = std::abs(e.colour);
            if (e.colour < 1 || e.colour > 255) {
                e.colour = 256;
            }
        }
        e.lineCode = lineCodeOfLinetype(decode(a.getLinetype()));
        return e;
    }
    void push(DxfEntity e) { place(std::move(e)); }
    void place(DxfEntity e) {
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
    DxfModel::Block* block_ = nullptr;
    bool skippingBlock_ = false;
    std::unique_ptr<DxfEntity> polyline_;
};

// Checks that the bytes are group code and value pairs and bounds the counts in them, so the reader
// never allocates by a damaged number. Returns the text to read.
std::string checkedDxfText(const QByteArray& content, const QString& name) {
    if (content.startsWith("AC10")) {
        throw readError(name, QStringLiteral("i disegni DWG non possono essere letti; salvarlo come DXF"));
    }
    if (content.startsWith("AutoCAD Binary DXF")) {
        throw readError(name,
                        QStringLiteral("i DXF binari non possono essere letti; salvarlo come DXF di testo"));
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(content.size()) + 64);
    qsizetype pos = 0;
    long long line = 0;
    bool sawSection = false;
    bool anyPair = false;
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
    while (nextLine(codeText)) {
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
            break; // a truncated file: what came before is read
        }
        if (value.contains('\0')) {
            throw readError(name, QStringLiteral("il file non è un DXF valido (riga %1)").arg(line));
        }
        if ((code >= 71 && code <= 79) || (code >= 90 && code <= 99)) {
            bool number = false;
            const long long v = value.trimmed().toLongLong(&number);
            if (number && (v < 0 || v > MaxCount)) {
                value = QByteArray::number(std::clamp<long long>(v, 0, MaxCount));
            }
        }
        if (code == 0 && value.trimmed() == "SECTION") {
            sawSection = true;
        }
        anyPair = true;
        out += std::to_string(code);
        out += '\n';
        out.append(value.constData(), static_cast<std::size_t>(value.size()));
        out += '\n';
    }
    if (!anyPair || !sawSection) {
        throw readError(name, QStringLiteral("il file non è un DXF valido"));
    }
    return out;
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
    const std::string text = checkedDxfText(content, name);
    DxfModel model;
    Reader reader(model);
    try {
        std::istringstream stream(text);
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

void importInto(DrawingStore& store, const DxfModel& model) {
    if (!store.isOpen()) {
        throw AppError(ErrorCodes::DrawingNotOpen, QStringLiteral("Nessun database di disegno aperto"));
    }
    store.UseRecordOrder();
    const long count = store.RecordCount();
    for (long i = 1; i <= count; ++i) {
        store.GoToRecord(i);
        store.DeleteRecord();
    }
    store.Pack();

    // Layer "0" keeps number 0, as in every database of the control.
    store.DefineLayer(QStringLiteral("0"), 7, 0);
    for (const DxfModel::Layer& layer : model.layers) {
        store.DefineLayer(fitName(layer.name), layer.colour, layer.lineCode);
        if (layer.hidden) {
            store.HideLayer(fitName(layer.name));
        }
    }
    std::set<QString> styles;
    for (const DxfModel::Style& style : model.styles) {
        if (!style.name.isEmpty()) {
            store.DefineTextStyle(fitName(style.name), style.font, 400, 0, 1.0);
            styles.insert(style.name);
        }
    }
    // A block is defined once the blocks it inserts are; inserts of unknown blocks, or of blocks in a
    // loop, are left out.
    std::map<QString, const DxfModel::Block*> byName;
    for (const DxfModel::Block& block : model.blocks) {
        byName.emplace(fitName(block.name), &block);
    }
    std::set<QString> defined;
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
                addToStore(store, e, block->base, defined, styles);
            }
            store.EndBlock();
            defined.insert(name);
            pending.erase(name);
        }
    }
    for (const DxfEntity& e : model.entities) {
        addToStore(store, e, QPointF(0, 0), defined, styles);
    }
    store.SetCurrentLayer(QStringLiteral("0"));
    store.SetCurrentColor(256);
    store.SetCurrentLineStyle(256);
    store.SetCurrentTextStyle(QString());
}

} // namespace DxfFile

namespace {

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
    Exporter(const DrawingTable& table, DL_Dxf& dxf, DL_WriterA& dw) : table_(table), dxf_(dxf), dw_(dw) {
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
        dxf_.writeStyle(dw_, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
        for (const auto& [id, style] : styles_) {
            const std::string font = style.second.empty() ? std::string("txt") : style.second;
            dxf_.writeStyle(dw_, DL_StyleData(style.first, 0, 0.0, 1.0, 0.0, 0, 2.5, font, ""));
        }
        dw_.tableEnd();
        dxf_.writeView(dw_);
        dxf_.writeUcs(dw_);
        dw_.tableAppid(1);
        dxf_.writeAppid(dw_, "ACAD");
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
        dxf_.writeObjects(dw_);
        dxf_.writeObjectsEnd(dw_);
        dw_.dxfEOF();
    }

private:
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

    const DrawingTable& table_;
    DL_Dxf& dxf_;
    DL_WriterA& dw_;
    std::map<long long, ExportLayer> layers_; // by number, so they are written in the order of definition
    std::vector<std::pair<QByteArray, std::string>> blocks_;
    std::map<QByteArray, std::pair<std::string, std::string>> styles_;
};

} // namespace

namespace DxfFile {

void write(const DrawingTable& table, const QString& path) {
    const QString partial = path + QStringLiteral(".part");
    {
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> dw(dxf.out(QFile::encodeName(partial).constData(), DL_Codes::AC1015));
        if (!dw) {
            throw AppError(ErrorCodes::PathFileAccess,
                           QStringLiteral("Impossibile scrivere il file %1").arg(path));
        }
        Exporter(table, dxf, *dw).run();
        dw->close();
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw AppError(ErrorCodes::PathFileAccess,
                       QStringLiteral("Impossibile scrivere il file %1").arg(path));
    }
}

} // namespace DxfFile
