// The background, output and DXF members of the drawing control.
#include "core/AppError.h"
#include "core/JobFiles.h"
#include "core/Progress.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DxfFile.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <optional>

namespace {

// Millimetres per typographic point: the unit of the device rectangle.
constexpr double MillimetresPerPoint = 0.35278;
// Pictures larger than this many pixels are refused (a 16000 x 16000 scan is 1 GB in memory).
constexpr qint64 MaxRasterPixels = 100'000'000;
// A painting for output is counted, and may be stopped, every this many records read.
constexpr DrawingTable::RecNo RecordsPerStep = 256;
// Backgrounds read lately, kept because the plan reloads its background at every redraw.
constexpr std::size_t CachedBackgrounds = 4;

AppError backgroundError(const QString& file, const QString& why) {
    return AppError(ErrorCodes::DrawingImport,
                    QStringLiteral("Impossibile caricare lo sfondo %1: %2").arg(file, why));
}

// A file's identity for the cache: its path, size and time of change.
QString fileStamp(const QString& file) {
    const QFileInfo info(file);
    return info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

template <typename T> struct RecentCache {
    std::list<std::pair<QString, T>> entries;
    const T* find(const QString& key) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first == key) {
                entries.splice(entries.begin(), entries, it);
                return &entries.front().second;
            }
        }
        return nullptr;
    }
    const T& put(const QString& key, T value) {
        entries.emplace_front(key, std::move(value));
        if (entries.size() > CachedBackgrounds) {
            entries.pop_back();
        }
        return entries.front().second;
    }
};

void requireFile(const QString& file) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || !info.isFile()) {
        throw AppError(ErrorCodes::FileNotFound, QStringLiteral("File non trovato: %1").arg(file));
    }
}

QImage loadRaster(const QString& file) {
    static RecentCache<QImage> cache;
    requireFile(file);
    const QString key = fileStamp(file);
    if (const QImage* image = cache.find(key)) {
        return *image;
    }
    QImageReader reader(file);
    if (!reader.canRead()) {
        throw backgroundError(file, QStringLiteral("il formato dell'immagine non è riconosciuto"));
    }
    const QSize size = reader.size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > MaxRasterPixels) {
        throw backgroundError(file, QStringLiteral("l'immagine è troppo grande"));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        throw backgroundError(file, reader.errorString());
    }
    return cache.put(key, image);
}

struct VectorDrawing {
    ShapeList shapes;         // what is painted: the entities of the layers that are on
    ShapeList extents;        // every entity, hidden layers too: only its bounds are kept
    std::uint64_t serial = 0; // new at every reading of a file
};

// A DXF background as shapes, made by the same import and shape rules as the drawing imported into
// the plan, so a background is drawn exactly as that drawing would be. Only the shapes are kept: the
// entities go through a scratch database one at a time and leave it again, since a large background
// would otherwise fill hundreds of bytes of records for every line. The drawing is shared with the
// callers, not copied.
std::shared_ptr<const VectorDrawing> loadVector(const QString& file) {
    static RecentCache<std::shared_ptr<const VectorDrawing>> cache;
    requireFile(file);
    const QString key = fileStamp(file);
    if (const auto* drawing = cache.find(key)) {
        return *drawing;
    }
    const DxfModel model = DxfFile::read(file);
    static std::uint64_t readings = 0;
    auto drawing = std::make_shared<VectorDrawing>();
    drawing->serial = ++readings;
    // Most entities give one shape of two points: room for those, so the lists are not moved as they grow.
    drawing->shapes.shapes.reserve(model.entities.size());
    drawing->shapes.points.reserve(2 * model.entities.size());
    DrawingStore scratch;
    scratch.OpenScratchDb();
    DxfFile::Importer importer(scratch, model);
    const DrawingTable& table = *scratch.table();
    // One limit for the whole drawing, whichever builder expands its inserts.
    ExpansionLimit expansion(static_cast<std::uint64_t>(QFileInfo(file).size()), file,
                             ErrorCodes::DrawingImport);
    std::optional<PlanShapeBuilder> builder;
    std::uint64_t builderLayers = 0;
    ShapeList hidden;
    for (const DxfEntity& entity : model.entities) {
        const DrawingTable::RecNo first = table.size();
        importer.add(entity);
        // The builder reads the layers once: an entity may have defined the layer it is drawn on.
        if (!builder || builderLayers != table.layerVersion()) {
            builder.emplace(table, expansion);
            builderLayers = table.layerVersion();
        }
        bool onlyEntityRecords = true;
        for (DrawingTable::RecNo rec = first; rec < table.size(); ++rec) {
            const QByteArray section = table.rawField(rec, DrawingField::Section);
            if (section != QByteArrayLiteral("E")) {
                onlyEntityRecords = onlyEntityRecords && section == QByteArrayLiteral("P");
                continue;
            }
            // The extents take every shape, in record order; the visible ones are also painted.
            const bool visible = builder->layerVisible(table.rawField(rec, DrawingField::Layer));
            ShapeList& into = visible ? drawing->shapes : hidden;
            if (!visible) {
                hidden.clear();
            }
            const std::size_t from = into.shapes.size();
            builder->addRecord(rec, into);
            for (std::size_t i = from; i < into.shapes.size(); ++i) {
                drawing->extents.extend(into.shapes[i].bounds);
            }
        }
        // Its entity and vertex records serve no later entity; a layer it defined stays.
        if (onlyEntityRecords) {
            scratch.dropRecordsFrom(first);
        }
    }
    return cache.put(key, std::move(drawing));
}

bool isDwg(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(4) == "AC10";
}

} // namespace

// ---------------------------------------------------------------- background

QPointF DrawingControl::placeOnWorld(QPointF pixel) const {
    auto axis = [](double p, double p1, double p2, double w1, double w2) {
        return p2 == p1 ? w1 + (p - p1) : w1 + (p - p1) * (w2 - w1) / (p2 - p1);
    };
    return {axis(pixel.x(), placementPixel1_.x(), placementPixel2_.x(), placementWorld1_.x(),
                 placementWorld2_.x()),
            axis(pixel.y(), placementPixel1_.y(), placementPixel2_.y(), placementWorld1_.y(),
                 placementWorld2_.y())};
}

void DrawingControl::updateArea() {
    background_.hasArea = placed_ && sheetPixels_.isValid() && !sheetPixels_.isEmpty();
    if (background_.hasArea) {
        background_.area = QRectF(placeOnWorld(QPointF(0, 0)),
                                  placeOnWorld(QPointF(sheetPixels_.width(), sheetPixels_.height())))
                               .normalized();
    }
}

void DrawingControl::SetBackgroundColor(int red, int green, int blue) {
    background_.colour = QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    emit sceneChanged();
}

void DrawingControl::SetBackgroundSize(int width, int height) {
    sheetPixels_ = QSize(width, height);
    updateArea();
    emit sceneChanged();
}

void DrawingControl::SetBackgroundPlacement(double px1, double py1, double wx1, double wy1, double px2,
                                            double py2, double wx2, double wy2) {
    placementPixel1_ = QPointF(px1, py1);
    placementWorld1_ = QPointF(wx1, wy1);
    placementPixel2_ = QPointF(px2, py2);
    placementWorld2_ = QPointF(wx2, wy2);
    placed_ = true;
    updateArea();
    emit sceneChanged();
}

void DrawingControl::LoadRasterBackground(const QString& file) {
    const QImage image = loadRaster(file);
    background_.raster = image;
    // The placement names pixel centres: the first and the last pixel lie on the placed points.
    const QPointF last(std::max(1, image.width() - 1), std::max(1, image.height() - 1));
    background_.rasterRect = placed_ ? QRectF(placeOnWorld(QPointF(0, 0)), placeOnWorld(last)).normalized()
                                     : QRectF(0, 0, image.width(), image.height());
    emit sceneChanged();
}

void DrawingControl::LoadDrawingDriver(const QString& file) {
    driver_ = file;
}

void DrawingControl::AttachVectorBackground(const QString& /*driver*/, const QString& file,
                                            const QString& /*name*/, QObject* /*unused*/) {
    const auto drawing = loadVector(file);
    background_.vector = drawing->shapes;
    vectorSerial_ = drawing->serial;
    emit sceneChanged();
}

int DrawingControl::OpenExternalDrawing(const QString& file) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || !info.isFile()) {
        return -1;
    }
    External external;
    try {
        if (isDwg(file)) {
            return -2; // DWG cannot be read here: it must be saved as DXF first
        }
        QImageReader reader(file);
        if (reader.canRead()) {
            external.raster = true;
            external.pixels = reader.size().isValid() ? reader.size() : loadRaster(file).size();
            external.extents = QRectF(0, 0, external.pixels.width(), external.pixels.height());
        } else {
            const auto drawing = loadVector(file);
            const ShapeList& all = drawing->extents;
            if (!all.hasBounds || (all.bounds.width() == 0 && all.bounds.height() == 0)) {
                return -2; // nothing to place: extents of no size cannot be scaled
            }
            external.extents = all.bounds;
        }
    } catch (const AppError&) {
        return -2;
    }
    const int handle = nextHandle_++;
    externals_[handle] = external;
    return handle;
}

void DrawingControl::CloseExternalDrawing(int handle) {
    externals_.erase(handle);
}

void DrawingControl::GetExternalExtMin(int handle, double& x, double& y) const {
    const auto it = externals_.find(handle);
    if (it != externals_.end()) {
        x = it->second.extents.left();
        y = it->second.extents.top();
    }
}

void DrawingControl::GetExternalExtMax(int handle, double& x, double& y) const {
    const auto it = externals_.find(handle);
    if (it != externals_.end()) {
        x = it->second.extents.right();
        y = it->second.extents.bottom();
    }
}

int DrawingControl::GetRasterWidth(int handle) const {
    const auto it = externals_.find(handle);
    return it == externals_.end() ? -1 : (it->second.raster ? it->second.pixels.width() : 0);
}

int DrawingControl::GetRasterHeight(int handle) const {
    const auto it = externals_.find(handle);
    return it == externals_.end() ? -1 : (it->second.raster ? it->second.pixels.height() : 0);
}

void DrawingControl::ShowBackground(int show) {
    backgroundShown_ = show != 0;
    emit sceneChanged();
}

// ---------------------------------------------------------------- output

void DrawingControl::SetOutputDC(QPainter* painter) {
    output_ = painter;
}

long DrawingControl::GetDeviceSize(int /*kind*/, int item) const {
    // Without an output device the view itself is the device, at the screen's 96 dots per inch.
    double pixels = item == 4 ? viewportSize_.height() : viewportSize_.width();
    double dpi = 96.0;
    if (output_ && output_->device()) {
        const QPaintDevice* device = output_->device();
        pixels = item == 4 ? device->height() : device->width();
        dpi = item == 4 ? device->logicalDpiY() : device->logicalDpiX();
    }
    return std::lround(pixels * 72.0 / dpi);
}

void DrawingControl::printInto(const QRectF& devicePixels, const QRectF& window) {
    if (!output_ || !output_->device()) {
        throw AppError(ErrorCodes::InvalidArgument, QStringLiteral("Nessun dispositivo di stampa impostato"));
    }
    if (!(window.width() > 0) || !(window.height() > 0)) {
        throw AppError(ErrorCodes::InvalidArgument,
                       QStringLiteral("La finestra da stampare non ha dimensioni"));
    }
    PlanView v;
    v.centre = window.center();
    v.scale = devicePixels.width() / window.width();
    v.size = devicePixels.size();
    v.origin = devicePixels.topLeft();
    RenderOptions options;
    options.penScale = output_->device()->logicalDpiX() / 96.0;
    options.surround = false;
    options.overlay = false;
    options.clip = devicePixels;
    if (outputPicture_ == nullptr) {
        renderPlan(*output_, scene(), v, options);
        return;
    }
    PlanScene picture;
    picture.background = &background_;
    picture.backgroundShown = outputPicture_->backgroundShown;
    picture.passes = &outputPicture_->passes;
    picture.palette = &outputPicture_->palette;
    if (Progress* progress = outputPicture_->progress) {
        std::int64_t shapes = 0;
        for (const ShapeList& pass : outputPicture_->passes) {
            shapes += static_cast<std::int64_t>(pass.shapes.size());
        }
        progress->stage(outputPicture_->stage, shapes);
        options.progress = progress;
    }
    renderPlan(*output_, picture, v, options);
}

void DrawingControl::PrintWindow(double top, double left, double x1, double y1, double x2, double y2,
                                 double unitsPerMetre, double scale) {
    if (!(unitsPerMetre > 0) || !(scale > 0)) {
        throw AppError(ErrorCodes::InvalidArgument, QStringLiteral("Scala di stampa non valida"));
    }
    if (!output_ || !output_->device()) {
        throw AppError(ErrorCodes::InvalidArgument, QStringLiteral("Nessun dispositivo di stampa impostato"));
    }
    const QRectF window = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    // Drawing units to millimetres on paper, then to points and to device pixels.
    const double pointsPerUnit = 1000.0 / unitsPerMetre / scale / MillimetresPerPoint;
    const QPaintDevice* device = output_->device();
    const double dpiX = device->logicalDpiX() / 72.0;
    const double dpiY = device->logicalDpiY() / 72.0;
    const QRectF pixels(left * dpiX, top * dpiY, window.width() * pointsPerUnit * dpiX,
                        window.height() * pointsPerUnit * dpiY);
    printInto(pixels, window);
}

void DrawingControl::PrintWindowFit(double top, double left, double bottom, double right, double x1,
                                    double y1, double x2, double y2, int /*mode*/) {
    if (!output_ || !output_->device()) {
        throw AppError(ErrorCodes::InvalidArgument, QStringLiteral("Nessun dispositivo di stampa impostato"));
    }
    const QRectF window = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    const QPaintDevice* device = output_->device();
    const double dpiX = device->logicalDpiX() / 72.0;
    const double dpiY = device->logicalDpiY() / 72.0;
    const QRectF page =
        QRectF(QPointF(left * dpiX, top * dpiY), QPointF(right * dpiX, bottom * dpiY)).normalized();
    if (!(window.width() > 0) || !(window.height() > 0)) {
        throw AppError(ErrorCodes::InvalidArgument,
                       QStringLiteral("La finestra da stampare non ha dimensioni"));
    }
    const double k = std::min(page.width() / window.width(), page.height() / window.height());
    const QSizeF size(window.width() * k, window.height() * k);
    printInto(QRectF(page.center() - QPointF(size.width() / 2, size.height() / 2), size), window);
}

void DrawingControl::EndDeviceOutput(int /*mode*/) {
    output_ = nullptr;
    outputPicture_ = nullptr;
}

std::vector<ShapeList> DrawingControl::paintForOutput(const std::vector<OutputRedraw>& redraws,
                                                      const QSet<QByteArray>& outlined, const QString& stage,
                                                      Progress& progress) const {
    // Each drawing is read through a store of its own, so the control's open database and cursor stay.
    std::map<QString, std::vector<std::size_t>> byPath;
    for (std::size_t i = 0; i < redraws.size(); ++i) {
        byPath[redraws[i].path].push_back(i);
    }
    std::map<QString, DrawingStore> readers;
    std::int64_t records = 0;
    for (const auto& [path, entries] : byPath) {
        DrawingStore& reader = readers[path];
        reader.OpenDrawingDbForReading(path);
        records += static_cast<std::int64_t>(reader.table()->size());
    }
    progress.stage(stage, records);
    std::vector<ShapeList> passes(redraws.size());
    for (const auto& [path, entries] : byPath) {
        const DrawingTable& table = *readers.at(path).table();
        std::vector<PlanShapeBuilder> builders;
        builders.reserve(entries.size());
        for (const std::size_t e : entries) {
            builders.emplace_back(table, JobFiles::dbfPath(path),
                                  PlanShapeBuilder::layersShown(table, redraws[e].hidden, redraws[e].shown));
            builders.back().setMinimumPixels(&minimumPixels_);
            builders.back().setOutlined(&outlined);
        }
        DrawingTable::RecNo counted = 0;
        forEachLayeredRecord(table, builders,
                             [&](DrawingTable::RecNo rec, std::size_t first, std::size_t last) {
                                 builders[first].addVisibleRecord(rec, 0, passes[entries[last]]);
                                 if (rec - counted >= RecordsPerStep) {
                                     progress.step(rec - counted);
                                     counted = rec;
                                 }
                             });
        progress.step(table.size() - counted);
    }
    return passes;
}

void DrawingControl::CopyViewToClipboard() {
    QGuiApplication::clipboard()->setImage(renderImage());
}

void DrawingControl::ImportDrawing(const QString& file) {
    const DxfModel model = DxfFile::read(file); // read whole first: a bad file leaves the database as it was
    DxfFile::importInto(*this, model);
}

void DrawingControl::ExportDxf(const QString& file) {
    if (!isOpen()) {
        throw AppError(ErrorCodes::DrawingNotOpen, QStringLiteral("Nessun database di disegno aperto"));
    }
    DxfFile::write(*table(), file);
}
