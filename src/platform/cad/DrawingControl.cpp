/*
 * Keeps what a plan view shows, as painted passes of shapes under an overlay of toggled and
 * highlighted entities, and serves point input, searches and rendering from it. A redraw paints
 * its pass at once or, in a group on an empty view, is only noted and made by settleNow when the
 * group ends or the view is read. ClearView sets the painted passes aside, so that the next ones
 * can take back the shapes of unchanged records or reuse the whole set after patching it. Point
 * input blocks in a nested event loop, which the mouse and Escape handlers end.
 */
#include "platform/cad/DrawingControl.h"

#include "core/AppError.h"
#include "core/JobFiles.h"
#include "platform/cad/DrawingTableCache.h"
#include "platform/cad/DrawingViewPort.h"
#include "platform/cad/PlanGeometry.h"

#include <QEventLoop>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace {

// Zoom in and out change the scale by this factor about the centre of the view.
constexpr double ZoomFactor = 2.0;
// Extents are shown with this share of free border around them.
constexpr double ExtentsMargin = 0.05;
// Beyond this many remembered views, setView drops the oldest one.
constexpr std::size_t MaxZoomHistory = 64;
// A press and release farther apart than this (pixels) is a dragged window, not a click.
constexpr double DragPixels = 3.0;

// Widens the rectangle on each side by a share of its own size: 200 by 100 gets 10 left and right
// and 5 above and below, giving 220 by 110. The lower limit of 1e-6 keeps a plan without width or
// height from giving an empty rectangle to fit.
QRectF withMargin(const QRectF& r) {
    const double mx = std::max(r.width() * ExtentsMargin, 1e-6);
    const double my = std::max(r.height() * ExtentsMargin, 1e-6);
    return r.adjusted(-mx, -my, mx, my);
}

} // namespace

DrawingControl::DrawingControl(QObject* parent) : QObject(parent) {}

// Ends the nested loop of a running input, so that waitForPoint can return; its guarded pointer
// then tells it that the control is gone.
DrawingControl::~DrawingControl() {
    cancelInput();
}

// ---------------------------------------------------------------- view

DrawingControl::RedrawGroup::RedrawGroup(DrawingControl& control) : control_(&control) {
    ++control_->groups_;
}

DrawingControl::RedrawGroup::~RedrawGroup() {
    try {
        end();
    } catch (...) {
        // A failure that ends the group as another failure leaves: that one goes on to the caller, and
        // the view shows what could be made.
    }
}

// Closes the group once: the pointer is cleared before the passes are made, so a second call, or
// the destructor after an explicit end, does nothing. This also holds when settleNow throws, and
// the group count is already lowered by then.
void DrawingControl::RedrawGroup::end() {
    if (control_ == nullptr) {
        return;
    }
    DrawingControl& control = *control_;
    control_ = nullptr;
    --control.groups_;
    control.settleNow();
}

// Compares what shapes depend on apart from the records themselves. The content version is left
// out on purpose: patchRecycled deals with changed records, while a difference in styles, shown
// layers, minimum sizes or grid rules out reusing the old passes.
bool DrawingControl::PassMade::samePainting(const PassMade& other) const {
    return path == other.path && styles == other.styles && shown == other.shown &&
           minimumVersion == other.minimumVersion && gridSpacing == other.gridSpacing;
}

// Records the state a Redraw saw, because a deferred pass is made later, when layers may already
// have been switched for the next Redraw. The shared table is kept in the record so that it stays
// alive until the pass is made, and settleNow releases it afterwards.
DrawingControl::PassMade DrawingControl::passMade(const QString& path,
                                                  std::shared_ptr<const DrawingTable> table,
                                                  double gridSpacing) const {
    PassMade made;
    made.path = path;
    made.contentVersion = table->contentVersion();
    made.changes = table->changePoint();
    made.styles = PlanShapeBuilder(*table).styles();
    made.shown = PlanShapeBuilder::layersShown(*table);
    made.table = std::move(table);
    made.minimumVersion = minimumVersion_;
    made.gridSpacing = gridSpacing;
    return made;
}

void DrawingControl::Redraw() {
    redraw(openPath(), sharedTable(), 0);
}

void DrawingControl::RedrawGrid(double spacing) {
    redraw(openPath(), sharedTable(), spacing);
}

void DrawingControl::RedrawGridOf(const QString& path, double spacing) {
    // The loaded table, read as an open would read it, with no open counted and nothing written.
    redraw(path, DrawingTableCache::instance().open(path), spacing);
}

// A null table paints nothing but still signals a change. The condition on made_ and deferred_
// holds only while each noted pass is still waiting; once one has been painted, later redraws are
// made at once, after settling what waits, so that the passes keep their painting order.
void DrawingControl::redraw(const QString& path, std::shared_ptr<const DrawingTable> table,
                            double gridSpacing) {
    if (table) {
        PassMade made = passMade(path, table, gridSpacing);
        // In a group that started on an empty view, the passes are made when the group ends (or the
        // view is read): each record once, or not at all when the last painting still holds it.
        if (groups_ > 0 && passes_.empty() && made_.size() == deferred_) {
            made_.push_back(std::move(made));
            ++deferred_;
            emit sceneChanged();
            return;
        }
        settleNow();
        PlanShapeBuilder builder(*table, JobFiles::dbfPath(path));
        builder.setMinimumPixels(&minimumPixels_);
        makePass(*table, path, builder, gridSpacing);
        // The entry stays in step with passes_ for a later comparison, but no longer needs to hold
        // the table.
        made.table.reset();
        made_.push_back(std::move(made));
    }
    emit sceneChanged();
}

void DrawingControl::makePass(const DrawingTable& table, const QString& path, const PlanShapeBuilder& builder,
                              double gridSpacing) {
    // Unchanged records take their shapes from the passes already painted instead of being read
    // again, or from the passes the last ClearView took away; an insert from those only with the
    // same layers shown, because its members follow the visibility of their own layers.
    PaintedIndex painted;
    painted.build(passes_);
    if (recycledIndex_.empty() && !recycled_.empty()) {
        recycledIndex_.build(recycled_);
    }
    ShapeList pass;
    builder.addVisible(
        pass, qHash(path),
        [&](std::uint64_t key, ShapeList& out) {
            // The passes on view are asked first and the recycled ones second. Returning false
            // makes the builder read the record and build its shapes.
            auto [list, source] = painted.find(key);
            if (list == nullptr) {
                std::tie(list, source) = recycledIndex_.find(key);
                if (source != nullptr && source->insert && source->visibility != builder.visibility()) {
                    return false;
                }
            }
            if (list == nullptr) {
                return false;
            }
            out.copySource(*list, *source);
            return true;
        },
        &recordKeys_[path]);
    // A record painted again unchanged covers its earlier picture: the earlier copy is dropped, so
    // the plan's layer-by-layer redraw paints each entity once and translucent fills do not darken.
    std::vector<std::uint64_t> keys;
    keys.reserve(pass.sources.size());
    for (const ShapeSource& source : pass.sources) {
        keys.push_back(source.key);
    }
    std::sort(keys.begin(), keys.end());
    // This has to wait until the new pass is complete, because the index used above points into
    // these earlier passes and shapes are copied out of them.
    for (ShapeList& earlier : passes_) {
        earlier.removeSources(keys);
    }
    pass.gridSpacing = gridSpacing;
    passes_.push_back(std::move(pass));
    passesChanged();
}

void DrawingControl::settle() const {
    // Reading the view makes the passes it shows; they are what the Redraws made, so the view's
    // content does not change by being read.
    const_cast<DrawingControl*>(this)->settleNow();
}

// Makes the noted passes, by reusing the recycled set when the same redraws were made again and by
// building new ones otherwise. The list is moved out and the count set to zero first, so a reading
// of the view from within the work returns at once instead of starting it again.
void DrawingControl::settleNow() {
    if (deferred_ == 0) {
        return;
    }
    std::vector<PassMade> made = std::move(made_);
    made_.clear();
    deferred_ = 0;
    try {
        // The redraws must match in number and order. For example, the same two layer sets painted
        // in the opposite order do not match, since what lies on top would differ.
        const bool again = made.size() == recycledMade_.size() &&
                           std::equal(made.begin(), made.end(), recycledMade_.begin(),
                                      [](const PassMade& a, const PassMade& b) { return a.samePainting(b); });
        if (again && patchRecycled(made)) {
            passes_ = std::move(recycled_);
            // The set gets back the version it had before the clear, or the new one patchRecycled
            // gave it after an edit. With the old version and nothing else changed, the scene
            // stamp equals the one the canvas painted from, and the base is not painted again.
            passesVersion_ = recycledVersion_;
            recycled_.clear();
            recycledMade_.clear();
            recycledIndex_.clear();
        } else {
            makeGroupPasses(made);
        }
        for (PassMade& m : made) {
            // The entries go back into made_, one for each pass, so that ClearView can set them
            // aside together with the passes.
            m.table.reset();
            made_.push_back(std::move(m));
        }
    } catch (...) {
        // The view shows the passes made before the failure, and is not made again at every reading.
        made_.resize(passes_.size());
        throw;
    }
}

// Builds the passes of a group with one walk over each database instead of one for each Redraw.
// Each pass has its own builder, carrying the layers shown at its Redraw.
void DrawingControl::makeGroupPasses(const std::vector<PassMade>& made) {
    if (recycledIndex_.empty() && !recycled_.empty()) {
        recycledIndex_.build(recycled_);
    }
    std::vector<ShapeList> passes(made.size());
    std::map<QString, std::vector<std::size_t>> byPath;
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Groups pass numbers by database. With redraws of A, B and A, the entries of A are 0 and
        // 2, and a position in that list must be turned back into a pass number through entries.
        byPath[made[i].path].push_back(i);
        passes[i].gridSpacing = made[i].gridSpacing;
    }
    for (const auto& [path, entries] : byPath) {
        const DrawingTable& table = *made[entries.front()].table;
        std::vector<PlanShapeBuilder> builders;
        builders.reserve(entries.size());
        for (const std::size_t e : entries) {
            builders.emplace_back(table, JobFiles::dbfPath(path), made[e].shown);
            builders.back().setMinimumPixels(&minimumPixels_);
        }
        const std::uint64_t styles = builders.front().saltedStyles(qHash(path));
        RecordKeys& keys = recordKeys_[path];
        const DrawingTable::RecNo count = table.size();
        // The kept keys belong to one content version of the table. When it differs, they are all
        // forgotten and worked out again as records are met.
        if (keys.version != table.contentVersion()) {
            keys.version = table.contentVersion();
            keys.keys.assign(count, 0);
            keys.known.assign(count, false);
        }
        keys.keys.resize(count, 0);
        keys.known.resize(count, false);
        forEachLayeredRecord(
            table, builders, [&](DrawingTable::RecNo rec, std::size_t first, std::size_t last) {
                if (!keys.known[rec]) {
                    keys.keys[rec] = builders.front().recordKey(rec);
                    keys.known[rec] = true;
                }
                // The kept key leaves the styles out, and they are mixed in here. A change of
                // style therefore gives a different key, and the old shapes are not found, without
                // every record being read again for its own key.
                const std::uint64_t key = keys.keys[rec] ^ styles;
                const PlanShapeBuilder& builder = builders[first];
                // The builder at first makes the shapes, but the pass at last receives them. A
                // record reported with first 0 and last 2 is built once with the layers of the
                // first Redraw and lies in the third pass, above what the passes before it paint.
                ShapeList& pass = passes[entries[last]];
                const auto [list, source] = recycledIndex_.find(key);
                // An insert's members follow their own layers, so its old shapes serve only under
                // the same visibility; other records need just the same key.
                if (source != nullptr && (!source->insert || source->visibility == builder.visibility())) {
                    pass.copySource(*list, *source);
                } else {
                    builder.addVisibleRecord(rec, key, pass);
                }
            });
    }
    // The passes are built aside and put in place together, so a failure while building leaves the
    // view's passes as they were.
    passes_ = std::move(passes);
    passesChanged();
}

// Brings the recycled passes up to date by replacing only the shapes of changed records. Gives
// false when the changes cannot be narrowed down to single records, and the caller then builds the
// passes with makeGroupPasses. A database handled before the false may already be patched; its
// shapes carry their new keys and its old index is cleared, so they can still be copied from.
bool DrawingControl::patchRecycled(const std::vector<PassMade>& made) {
    struct Changed {
        const PassMade* now = nullptr;
        std::uint64_t before = 0;        // the content the recycled passes show
        std::vector<std::size_t> passes; // of this database, in painting order
        std::vector<DrawingTable::RecNo> records;
    };
    std::map<QString, Changed> byPath;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const PassMade& now = made[i];
        const PassMade& before = recycledMade_[i];
        Changed& c = byPath[now.path];
        c.passes.push_back(i);
        // The records must be read as they were at every Redraw of the group.
        if (now.table->contentVersion() != now.contentVersion ||
            (c.now != nullptr && c.now->contentVersion != now.contentVersion)) {
            return false;
        }
        c.now = &now;
        c.before = before.contentVersion;
        if (now.contentVersion == before.contentVersion) {
            continue;
        }
        // The table may be unable to list its changes since that point; without the list, nothing
        // tells which shapes are out of date.
        const auto records = now.table->changedSince(before.changes);
        if (!records) {
            return false;
        }
        c.records.insert(c.records.end(), records->begin(), records->end());
    }
    for (auto& [path, c] : byPath) {
        if (c.records.empty()) {
            continue;
        }
        const DrawingTable& table = *c.now->table;
        std::sort(c.records.begin(), c.records.end());
        c.records.erase(std::unique(c.records.begin(), c.records.end()), c.records.end());
        std::vector<DrawingTable::RecNo> entities;
        bool vertices = false;
        for (const DrawingTable::RecNo rec : c.records) {
            const QByteArray sectionText = table.rawField(rec, DrawingField::Section);
            const char section = sectionText.isEmpty() ? ' ' : sectionText.at(0);
            if (section == DrawingSection::Block || section == DrawingSection::BlockMember) {
                return false; // every insert may have changed
            }
            vertices = vertices || section == DrawingSection::Vertex;
            // Records of any other section are kept too. One that was an entity and has since been
            // deleted or moved to another section still has old shapes to take away.
            entities.push_back(rec);
        }
        if (vertices) {
            // A polygon's picture holds its vertices: every polygon is looked at again.
            const auto [first, last] = table.sectionRange(DrawingSection::Entity);
            for (std::size_t pos = first; pos < last; ++pos) {
                const auto rec = table.atPosition(pos);
                if (table.fieldView(rec, DrawingField::Descr).startsWith("POLYGON")) {
                    entities.push_back(rec);
                }
            }
            std::sort(entities.begin(), entities.end());
            entities.erase(std::unique(entities.begin(), entities.end()), entities.end());
        }
        // Where each record's shapes lie now.
        std::unordered_map<DrawingTable::RecNo, std::pair<std::size_t, std::size_t>> painted;
        const std::vector<DrawingTable::RecNo> wanted = entities;
        for (const std::size_t p : c.passes) {
            const auto& sources = recycled_[p].sources;
            for (std::size_t s = 0; s < sources.size(); ++s) {
                // A source without a record number cannot be matched with the changed records, so
                // the set cannot be patched.
                if (sources[s].rec == DrawingTable::NoRecord) {
                    return false;
                }
                if (std::binary_search(wanted.begin(), wanted.end(), sources[s].rec)) {
                    // Notes the pass and the position within it, which are valid until the passes
                    // are rewritten at the end.
                    painted[sources[s].rec] = {p, s};
                }
            }
        }
        std::vector<PlanShapeBuilder> builders;
        builders.reserve(c.passes.size());
        for (const std::size_t p : c.passes) {
            builders.emplace_back(table, JobFiles::dbfPath(path), made[p].shown);
            builders.back().setMinimumPixels(&minimumPixels_);
        }
        const std::uint64_t salt = qHash(path);
        // Per pass: the sources that go and the records' new shapes, in record order.
        std::map<std::size_t, std::pair<std::vector<std::size_t>, ShapeList>> edits;
        for (const DrawingTable::RecNo rec : entities) {
            // Painted by every Redraw that showed its layer: the first made its shapes, the last kept them.
            std::optional<std::size_t> firstShown, lastShown;
            if (!table.isDeleted(rec) && table.fieldView(rec, DrawingField::Section) == "E") {
                const QByteArray layer = table.rawField(rec, DrawingField::Layer);
                for (std::size_t b = 0; b < builders.size(); ++b) {
                    if (builders[b].layerVisible(layer)) {
                        // The first visible builder is kept and the last one overwritten: with the
                        // layer shown in redraws 0 and 2 of three, this gives 0 and 2.
                        firstShown = firstShown.value_or(b);
                        lastShown = b;
                    }
                }
            }
            const auto old = painted.find(rec);
            std::uint64_t key = 0;
            if (firstShown) {
                key = builders[*firstShown].entityKey(rec, salt);
                // Unchanged means the same key and the same pass. An entity with the same key
                // whose layer is now last shown by another Redraw still has to move there.
                if (old != painted.end() && old->second.first == c.passes[*lastShown] &&
                    recycled_[old->second.first].sources[old->second.second].key == key) {
                    continue; // unchanged
                }
            }
            if (old != painted.end()) {
                // The old shapes leave the pass they were in, and the new ones go to the pass that
                // shows the layer last. These may be two different passes, and an entity no longer
                // shown only leaves.
                edits[old->second.first].first.push_back(old->second.second);
            }
            if (firstShown) {
                builders[*firstShown].addVisibleRecord(rec, key, edits[c.passes[*lastShown]].second);
            }
        }
        // The keys kept for the next Redraw stay good but for the records looked at.
        RecordKeys& keys = recordKeys_[path];
        // Only keys that belong to the content before these changes can be carried forward. Others
        // keep their version, and makeGroupPasses discards them when it sees the mismatch.
        if (keys.version == c.before) {
            keys.version = c.now->contentVersion;
            keys.keys.resize(table.size(), 0);
            keys.known.resize(table.size(), false);
            for (const DrawingTable::RecNo rec : entities) {
                keys.known[rec] = false;
            }
        }
        if (!edits.empty()) {
            recycledIndex_.clear(); // it points into the passes changed below
            // A new version makes the scene stamp differ from the painted one, so the canvas
            // paints its base again.
            recycledVersion_ = ++lastVersion_;
        }
        for (auto& [p, edit] : edits) {
            auto& [gone, added] = edit;
            // Both this list and the added shapes must be in order for the merge. The added ones
            // already are, because the entities were visited by ascending record number.
            std::sort(gone.begin(), gone.end());
            const ShapeList& before = recycled_[p];
            ShapeList after;
            after.gridSpacing = before.gridSpacing;
            std::size_t a = 0;
            // Merges by record number. With records 2, 5 and 9 painted, 5 replaced and 7 new, the
            // loop copies 2, skips the old 5, then puts the new 5 and 7 in before 9. Keeping the
            // order matters, because later shapes paint over earlier ones.
            for (std::size_t s = 0; s < before.sources.size(); ++s) {
                while (a < added.sources.size() && added.sources[a].rec < before.sources[s].rec) {
                    after.copySource(added, added.sources[a++]);
                }
                if (!std::binary_search(gone.begin(), gone.end(), s)) {
                    after.copySource(before, before.sources[s]);
                }
            }
            while (a < added.sources.size()) {
                after.copySource(added, added.sources[a++]);
            }
            recycled_[p] = std::move(after);
        }
    }
    return true;
}

void DrawingControl::ClearView(int /*mode*/) {
    // Passes still waiting are made first, so that they can be set aside like painted ones.
    settleNow();
    // Read now, because passes_ may be moved away below.
    const bool hadPasses = !passes_.empty();
    // Kept for the next passes to take unchanged records' shapes from: the plan is cleared and painted
    // again after most of its commands, with few records changed.
    if (std::any_of(passes_.begin(), passes_.end(),
                    [](const ShapeList& pass) { return !pass.sources.empty(); })) {
        // A view without shapes does not get here, so clearing twice in a row keeps the earlier
        // recycled passes. The index goes first, since it points into the passes being replaced.
        recycledIndex_.clear();
        recycled_ = std::move(passes_);
        recycledMade_ = std::move(made_);
        recycledVersion_ = passesVersion_;
    }
    if (hadPasses) {
        passesChanged();
    }
    passes_.clear();
    made_.clear();
    const bool overlaid = !overlay_.empty();
    overlay_.clear();
    overlayKeys_.clear();
    highlighted_.clear();
    // The loaded picture goes; colour, size and placement of the background stay.
    background_.raster = QImage();
    background_.rasterRect = {};
    background_.vector.clear();
    vectorSerial_ = 0;
    emit sceneChanged();
    if (overlaid) {
        emit overlayChanged();
    }
}

// Unites the bounds of the passes, the overlay and the background, after making any passes still
// waiting. An empty view gives a square of 100 by 100, so there is still something to fit.
QRectF DrawingControl::extents() const {
    settle();
    ShapeList all;
    bool any = false;
    QRectF r;
    auto add = [&](const QRectF& b) {
        r = any ? r.united(b.normalized()) : b.normalized();
        // QRectF::united ignores a rectangle with neither width nor height, so a single point
        // would be lost from the union; a tiny size keeps it in.
        if (r.width() == 0 && r.height() == 0) {
            r = r.adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
        }
        any = true;
    };
    for (const ShapeList& pass : passes_) {
        if (pass.hasBounds) {
            add(pass.bounds);
        }
    }
    for (const OverlayItem& item : overlay_) {
        if (item.shapes.hasBounds) {
            add(item.shapes.bounds);
        }
    }
    if (background_.hasArea) {
        add(background_.area);
    }
    if (!background_.raster.isNull()) {
        add(background_.rasterRect);
    }
    if (background_.vector.hasBounds) {
        add(background_.vector.bounds);
    }
    return any ? r : QRectF(0, 0, 100, 100);
}

// Until a view has been set, it is fitted to the extents again at each call and so follows the
// plan as it grows. Afterwards only its size follows the viewport.
const PlanView& DrawingControl::view() const {
    if (!viewSet_) {
        view_ = PlanView::fit(withMargin(extents()), viewportSize_);
    }
    view_.size = viewportSize_;
    return view_;
}

void DrawingControl::setViewportSize(QSize size) {
    // An empty size, as a collapsed widget may report, is ignored, because no view can be fitted
    // to it.
    if (size.isEmpty() || size == viewportSize_) {
        return;
    }
    viewportSize_ = size;
    emit sceneChanged();
}

void DrawingControl::setView(const PlanView& v, bool remember) {
    if (remember) {
        // Stores the view being left, which has to happen before view_ is overwritten below.
        history_.push_back(view());
        if (history_.size() > MaxZoomHistory) {
            history_.erase(history_.begin());
        }
    }
    view_ = v;
    view_.size = viewportSize_;
    viewSet_ = true;
    emit sceneChanged();
}

void DrawingControl::SetMinimumBlockPixels(const QString& block, double pixels) {
    // The count is part of both the scene stamp and the comparison of passes, so a new minimum
    // size causes a repaint and keeps old passes from being reused whole. No signal is sent here.
    ++minimumVersion_;
    if (pixels > 0) {
        minimumPixels_.insert(block, pixels);
    } else {
        minimumPixels_.remove(block);
    }
}

// Gives nothing while the view still follows the extents, and restoreUserView takes that to mean
// following them again. Saving and restoring thus keeps the difference between a chosen view and a
// fitted one.
std::optional<PlanView> DrawingControl::userView() const {
    return viewSet_ ? std::optional<PlanView>(view_) : std::nullopt;
}

void DrawingControl::restoreUserView(const std::optional<PlanView>& v) {
    if (v) {
        setView(*v, false);
        return;
    }
    viewSet_ = false;
    emit sceneChanged();
}

void DrawingControl::Zoom(int mode) {
    PlanView v = view();
    switch (mode) {
    case 1:
        v.scale *= ZoomFactor;
        setView(v, true);
        break;
    case -1:
        v.scale /= ZoomFactor;
        setView(v, true);
        break;
    case 0:
        // The fitted view is set as a fixed one, so the view stops following the extents from here
        // on.
        setView(PlanView::fit(withMargin(extents()), viewportSize_), true);
        break;
    case 2: {
        const InputResult first = waitForPoint(QString(), false, {}, 2);
        if (first.code != InputPoint) {
            break;
        }
        // The second point also accepts the release of a drag, so the window can be given by two
        // clicks or by pressing, dragging and releasing. A window without width or height is
        // ignored.
        const InputResult second = waitForPoint(QString(), true, first.point, 2, true);
        if (second.code != InputPoint) {
            break;
        }
        const QRectF window = QRectF(first.point, second.point).normalized();
        if (window.width() > 0 && window.height() > 0) {
            setView(PlanView::fit(window, viewportSize_), true);
        }
        break;
    }
    case -2:
        if (!history_.empty()) {
            const PlanView previous = history_.back();
            history_.pop_back();
            // Not remembered, or going back twice would only switch between two views.
            setView(previous, false);
        }
        break;
    default:
        break;
    }
}

void DrawingControl::pan(QPointF pixelDelta) {
    PlanView v = view();
    // The centre moves against the drag so that the plan follows the mouse, and y changes sign
    // because pixels count downwards. At scale 2, a drag of 10 right and 4 down moves the centre
    // by -5 in x and +2 in y.
    v.centre -= QPointF(pixelDelta.x() / v.scale, -pixelDelta.y() / v.scale);
    setView(v, false);
}

QString DrawingControl::drawingFile() const {
    return JobFiles::dbfPath(openPath());
}

QByteArray DrawingControl::overlayKey(const QString& id) const {
    // The control character between path and id keeps pairs apart: without it, path AB with id C
    // and path A with id BC would give the same key.
    return (openPath() + QChar(0x1f) + id.trimmed()).toUtf8();
}

ShapeList DrawingControl::entityShapes(const QString& id) const {
    ShapeList shapes;
    if (isOpen()) {
        PlanShapeBuilder builder(*table(), drawingFile());
        builder.setMinimumPixels(&minimumPixels_);
        builder.addEntity(id.trimmed().toUtf8(), shapes);
    }
    return shapes;
}

void DrawingControl::DrawEntity(const QString& id, int mode) {
    if (toggle(id, entityShapes(id), mode)) {
        emit overlayChanged();
    }
}

void DrawingControl::DrawEntities(const QStringList& ids, int mode) {
    if (!isOpen()) {
        return;
    }
    // One builder reads the blocks and layers once for all the entities.
    PlanShapeBuilder builder(*table(), drawingFile());
    builder.setMinimumPixels(&minimumPixels_);
    bool changed = false;
    for (const QString& id : ids) {
        ShapeList shapes;
        builder.addEntity(id.trimmed().toUtf8(), shapes);
        // The toggle stands before the or, because with changed first, the short circuit would
        // skip every entity after the first one changed.
        changed = toggle(id, std::move(shapes), mode) || changed;
    }
    if (changed) {
        emit overlayChanged();
    }
}

// Adds the shapes to the overlay or takes an equal item away; true when the overlay changed. The
// shapes are compared as well as the key, so an entity edited between two calls is added again
// with its new shape and the old item stays. The mode is in the key, so different modes do not
// cancel each other.
bool DrawingControl::toggle(const QString& id, ShapeList shapes, int mode) {
    if (shapes.empty()) {
        return false;
    }
    OverlayItem item;
    item.shapes = std::move(shapes);
    item.mode = mode;
    const QByteArray key = "X" + QByteArray::number(mode) + overlayKey(id);
    // Painting the same thing again takes it away, as exclusive-or drawing does on a screen.
    for (std::size_t i = 0; i < overlay_.size(); ++i) {
        if (overlayKeys_[i] == key && overlay_[i].shapes == item.shapes) {
            removeOverlayAt(i);
            return true;
        }
    }
    overlay_.push_back(std::move(item));
    overlayKeys_.push_back(key);
    return true;
}

void DrawingControl::HighlightEntity(const QString& id, int colour) {
    highlight(id, entityShapes(id), colour);
    emit overlayChanged();
}

void DrawingControl::HighlightEntities(const QStringList& ids, int colour) {
    // A walk of the network highlights thousands of pipes: one builder reads the blocks and layers
    // once, the entities are found in one walk, and each key is the path's bytes and the id's.
    std::vector<QByteArray> trimmed;
    trimmed.reserve(static_cast<std::size_t>(ids.size()));
    for (const QString& id : ids) {
        trimmed.push_back(id.trimmed().toUtf8());
    }
    // With an empty id, overlayKey gives the path and the separator alone. Adding the trimmed id
    // must give the very key that highlight makes, or an earlier highlight would not be found and
    // replaced.
    const QByteArray prefix = "H" + overlayKey(QString());
    const auto keyOf = [&prefix, &trimmed](std::size_t i) { return prefix + trimmed[i]; };
    if (overlay_.empty()) {
        overlay_.reserve(trimmed.size());
        overlayKeys_.reserve(trimmed.size());
        highlighted_.reserve(static_cast<qsizetype>(trimmed.size()));
    }
    if (isOpen()) {
        PlanShapeBuilder builder(*table(), drawingFile());
        builder.addEntities(trimmed, [&](std::size_t i, ShapeList&& shapes) {
            highlightKeyed(keyOf(i), std::move(shapes), colour);
        });
    } else {
        for (std::size_t i = 0; i < trimmed.size(); ++i) {
            // With no drawing open there are no shapes, and an empty list removes an earlier
            // highlight under the same key.
            highlightKeyed(keyOf(i), ShapeList(), colour);
        }
    }
    emit overlayChanged();
}

void DrawingControl::highlight(const QString& id, ShapeList shapes, int colour) {
    highlightKeyed("H" + overlayKey(id), std::move(shapes), colour);
}

// Adds, replaces or removes the highlight with this key: shapes replace an earlier one in place,
// and an empty list takes it away. An empty list without an earlier highlight does nothing. No
// signal is sent here, so callers send one for the whole batch.
void DrawingControl::highlightKeyed(const QByteArray& key, ShapeList shapes, int colour) {
    OverlayItem item;
    item.shapes = std::move(shapes);
    item.mode = std::abs(colour) == PlanPalette::ByLayer ? 256 : colour;
    // An entity highlighted again takes its earlier highlight's place, found by its key: a walk of the
    // network highlights thousands of pipes, some of them twice.
    const auto earlier = highlighted_.constFind(key);
    if (earlier != highlighted_.cend()) {
        const std::size_t at = *earlier;
        if (!item.shapes.empty()) {
            overlay_[at] = std::move(item);
            return;
        }
        removeOverlayAt(at);
        return;
    }
    if (!item.shapes.empty()) {
        highlighted_.insert(key, overlay_.size());
        overlay_.push_back(std::move(item));
        overlayKeys_.push_back(key);
    }
}

// Keeps overlay_, overlayKeys_ and the places in highlighted_ in step. Removing item 1 of three
// moves item 2 to place 1, so each stored place above the removed one goes down by one. For a
// toggled item, the removal from highlighted_ finds nothing, as its key starts with another
// letter.
void DrawingControl::removeOverlayAt(std::size_t at) {
    highlighted_.remove(overlayKeys_[at]);
    overlay_.erase(overlay_.begin() + static_cast<std::ptrdiff_t>(at));
    overlayKeys_.erase(overlayKeys_.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t& place : highlighted_) {
        if (place > at) {
            --place;
        }
    }
}

// ---------------------------------------------------------------- input

void DrawingControl::queueInput(int code, double x, double y) {
    queuedInput_.push_back({code, QPointF(x, y)});
}

// Waits for one answer and gives it back. A queued answer is taken first and needs no window.
// Otherwise a nested event loop keeps the application running until a click, a drag's release or a
// cancel stores modalResult_ and quits the loop.
DrawingControl::InputResult DrawingControl::waitForPoint(const QString& prompt, bool rubber, QPointF anchor,
                                                         int style, bool acceptDrag) {
    if (!queuedInput_.empty()) {
        const InputResult result = queuedInput_.front();
        queuedInput_.pop_front();
        return result;
    }
    // Without a window on screen nobody can answer; a second input while one runs is refused.
    if (!viewPort_ || !viewPort_->isViewPortVisible() || modalLoop_) {
        return {};
    }
    // Emptied first, so that a loop ended without an answer does not give back the previous point.
    modalResult_ = {};
    modalAcceptDrag_ = acceptDrag;
    rubberOn_ = rubber;
    rubberFrom_ = anchor;
    rubberTo_ = anchor;
    rubberStyle_ = style;
    emit promptChanged(prompt);
    viewPort_->focusViewPort();
    QEventLoop loop;
    modalLoop_ = &loop;
    // The owner of the control must not delete it during the input (the project window waits for the
    // pick to end before it closes); should it happen all the same, nothing of it is touched after.
    const QPointer<DrawingControl> vivo(this);
    loop.exec();
    if (!vivo) {
        return {};
    }
    // The loop is a local of this function, so the pointer must be cleared before returning; the
    // handlers also take a non-null pointer to mean that an input is running.
    modalLoop_ = nullptr;
    modalAcceptDrag_ = false;
    if (rubberOn_) {
        rubberOn_ = false;
        // Lets the canvas erase the band, which rubberBand no longer reports.
        emit overlayChanged();
    }
    emit promptChanged(QString());
    return modalResult_;
}

// The caller's coordinates change only when a point was given. After a cancel they keep their
// values, and lastInputCode_ tells the two apart.
void DrawingControl::GetPoint(const QString& prompt, double& x, double& y) {
    const InputResult result = waitForPoint(prompt, false, {}, 0);
    lastInputCode_ = result.code;
    if (result.code == InputPoint) {
        x = result.point.x();
        y = result.point.y();
    }
}

void DrawingControl::GetSecondPoint(const QString& prompt, double& x2, double& y2, double x1, double y1,
                                    int style) {
    const InputResult result = waitForPoint(prompt, true, QPointF(x1, y1), style);
    lastInputCode_ = result.code;
    if (result.code == InputPoint) {
        x2 = result.point.x();
        y2 = result.point.y();
    }
}

// Does nothing when no input is running, so it can be called from any closing path.
void DrawingControl::cancelInput() {
    if (modalLoop_) {
        modalResult_ = {};
        modalLoop_->quit();
    }
}

void DrawingControl::escapePressed() {
    if (modalLoop_) {
        cancelInput();
    } else {
        emit EscapePressed();
    }
}

void DrawingControl::mousePressed(int button, QPointF pixel) {
    const QPointF world = toWorld(pixel);
    if (button == 1) {
        // Noted even when the press answers a modal input: in a window zoom, the press that gives
        // the first corner is also the start of the drag whose release gives the second.
        dragPressed_ = true;
        dragPressPixel_ = pixel;
    }
    if (modalLoop_) {
        // During a modal input the click answers it and raises no Click.
        if (button == 1) {
            modalResult_ = {InputPoint, world};
            modalLoop_->quit();
        } else if (button == 2) {
            cancelInput();
        }
        return;
    }
    if (button == 1 || button == 2) {
        emit Click(button, world.x(), world.y());
    }
}

void DrawingControl::mouseReleased(int button, QPointF pixel) {
    if (button != 1) {
        return;
    }
    // A press at (100, 100) released at (103, 104) is 5 pixels away and counts as a drag. Released
    // at (102, 102), about 2.8 pixels away, it is a click, and the input goes on waiting for a
    // second press.
    const bool dragged = dragPressed_ && QLineF(pixel, dragPressPixel_).length() > DragPixels;
    dragPressed_ = false;
    if (modalLoop_ && modalAcceptDrag_ && dragged) {
        modalResult_ = {InputPoint, toWorld(pixel)};
        modalLoop_->quit();
    }
}

void DrawingControl::mouseMoved(QPointF pixel) {
    const QPointF world = toWorld(pixel);
    if (rubberOn_) {
        rubberTo_ = world;
        emit overlayChanged();
    }
    // Sent during a modal input as well, unlike Click.
    emit MouseMove(world.x(), world.y());
}

bool DrawingControl::rubberBand(QPointF& from, QPointF& to, int& style) const {
    if (!rubberOn_) {
        return false;
    }
    from = rubberFrom_;
    to = rubberTo_;
    style = rubberStyle_;
    return true;
}

void DrawingControl::SetPickAperture(int pixels) {
    pickAperture_ = std::max(0, pixels);
}

// Finds the entities within the pick aperture of a point, nearest first. With fromRecord at 0 or
// below, the result is the nearest; otherwise it is the one after that record in the same order,
// so repeated calls step through entities lying close together. The whole table is measured again
// at each call.
void DrawingControl::FindNearest(double x, double y, long fromRecord) {
    if (!isOpen()) {
        throw AppError(ErrorCodes::DrawingNotOpen, QStringLiteral("Nessun database di disegno aperto"));
    }
    const DrawingTable& table = *this->table();
    const QPointF at(x, y);
    // The aperture is in pixels and distances are in drawing units: 5 pixels at scale 2 reach 2.5
    // units, so zooming in makes the pick finer.
    const double tolerance = pickAperture_ / view().scale;
    PlanShapeBuilder builder(table, drawingFile());
    builder.setMinimumPixels(&minimumPixels_);
    std::vector<std::pair<double, DrawingTable::RecNo>> candidates;
    for (DrawingTable::RecNo rec = 0; rec < table.size(); ++rec) {
        if (table.isDeleted(rec) || table.rawField(rec, DrawingField::Section) != "E") {
            continue;
        }
        ShapeList shapes;
        builder.addRecord(rec, shapes);
        const double d = PlanGeometry::distanceTo(shapes, at);
        if (d <= tolerance) {
            candidates.emplace_back(d, rec);
        }
    }
    // Pairs compare by distance and then by record number, so entities at the same distance keep a
    // fixed order from one call to the next.
    std::sort(candidates.begin(), candidates.end());
    DrawingTable::RecNo result = DrawingTable::NoRecord;
    if (fromRecord <= 0) {
        if (!candidates.empty()) {
            result = candidates.front().second;
        }
    } else {
        // Record numbers from the caller count from 1 and those in the table from 0, so 8 means
        // record 7. If that record is no longer within reach, or is the last candidate, the result
        // is NoRecord.
        const auto previous = static_cast<DrawingTable::RecNo>(fromRecord - 1);
        const auto it = std::find_if(candidates.begin(), candidates.end(),
                                     [&](const auto& c) { return c.second == previous; });
        if (it != candidates.end() && it + 1 != candidates.end()) {
            result = (it + 1)->second;
        }
    }
    setSearchResult(result);
}

// Copies the polygon's vertices, so later changes to it in the table are not seen until this is
// called again. The id is kept even with no drawing open, but the polygon is then empty.
void DrawingControl::SetSearchPolygon(const QString& id) {
    searchPolygon_.clear();
    searchPolygonId_ = id.trimmed().toUtf8();
    if (!isOpen()) {
        return;
    }
    const DrawingTable& table = *this->table();
    const auto [first, last] = table.keyRange(DrawingSection::Vertex, searchPolygonId_);
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table.atPosition(pos);
        if (!table.isDeleted(rec)) {
            searchPolygon_.emplace_back(table.number(rec, DrawingField::VX1),
                                        table.number(rec, DrawingField::VY1));
        }
    }
}

// Gives the first entity at or after the start whose sample points lie in the search polygon: all
// of them with mode 1, at least one with any other mode. The polygon itself is passed over by its
// id, and an entity without sample points is skipped, as a test of all points would otherwise
// accept it.
void DrawingControl::SearchInPolygon(int mode, long fromRecord) {
    if (!isOpen()) {
        throw AppError(ErrorCodes::DrawingNotOpen, QStringLiteral("Nessun database di disegno aperto"));
    }
    const DrawingTable& table = *this->table();
    PlanShapeBuilder builder(table, drawingFile());
    builder.setMinimumPixels(&minimumPixels_);
    DrawingTable::RecNo result = DrawingTable::NoRecord;
    // Counted from 1, the caller's last record is also the table's number for the one after it: 8
    // means record 7 was the last, and the search goes on at 8. Zero or less starts at the first
    // record.
    for (auto rec = static_cast<DrawingTable::RecNo>(std::max(0L, fromRecord)); rec < table.size(); ++rec) {
        if (table.isDeleted(rec) || table.rawField(rec, DrawingField::Section) != "E" ||
            table.rawField(rec, DrawingField::Id) == searchPolygonId_) {
            continue;
        }
        ShapeList shapes;
        builder.addRecord(rec, shapes);
        const auto points = PlanGeometry::samplePoints(shapes);
        if (points.empty()) {
            continue;
        }
        const auto inside = [&](QPointF p) { return PlanGeometry::insidePolygon(p, searchPolygon_); };
        const bool hit = mode == 1 ? std::all_of(points.begin(), points.end(), inside)
                                   : std::any_of(points.begin(), points.end(), inside);
        if (hit) {
            result = rec;
            break;
        }
    }
    setSearchResult(result);
}

void DrawingControl::SetCursorMode(int mode) {
    cursorMode_ = mode;
    emit cursorChanged();
}

void DrawingControl::SetCursorIcon(const QString& /*text*/, const QPixmap& icon, int mode) {
    cursorIcon_ = icon;
    cursorMode_ = mode;
    emit cursorChanged();
}

void DrawingControl::attachViewPort(DrawingViewPort* viewPort) {
    // The view port is not owned. Passing null detaches it, and later inputs without a queued
    // answer are then refused.
    viewPort_ = viewPort;
    if (viewPort_) {
        viewPort_->repaintViewPort();
    }
}

// ---------------------------------------------------------------- palette

void DrawingControl::GetPaletteColor(int index, int& red, int& green, int& blue) const {
    const QColor c = palette_.color(index);
    red = c.red();
    green = c.green();
    blue = c.blue();
}

// Components outside 0 to 255 are clamped, so 300 becomes 255, because QColor treats them as
// invalid.
void DrawingControl::SetPaletteColor(int index, int red, int green, int blue) {
    palette_.setColor(index,
                      QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255)));
    emit sceneChanged();
}

// ---------------------------------------------------------------- painting

PlanScene DrawingControl::scene() const {
    settle();
    PlanScene s;
    s.background = &background_;
    s.backgroundShown = backgroundShown_;
    s.passes = &passes_;
    s.overlay = &overlay_;
    s.palette = &palette_;
    return s;
}

// Collects what the base picture depends on, so that two equal stamps mean the same picture.
// Overlay and rubber band are left out because they are painted above the base. Whatever else
// comes to affect the base must be added here, or the canvas would go on showing its old image.
DrawingControl::SceneStamp DrawingControl::sceneStamp() const {
    // Settling comes first, because making the waiting passes can change passesVersion_.
    settle();
    SceneStamp stamp;
    stamp.passes = passesVersion_;
    stamp.minimumSizes = minimumVersion_;
    stamp.backgroundShown = backgroundShown_;
    stamp.backgroundColour = background_.colour.rgba();
    stamp.backgroundArea = background_.hasArea;
    stamp.area = background_.area;
    // The cache key changes when the image is replaced or modified, which saves comparing pixels.
    stamp.raster = background_.raster.isNull() ? 0 : background_.raster.cacheKey();
    stamp.rasterRect = background_.rasterRect;
    stamp.vector = vectorSerial_;
    stamp.palette = palette_;
    stamp.view = view();
    return stamp;
}

void DrawingControl::render(QPainter& painter, const QRectF& clip, bool withOverlay) const {
    RenderOptions options;
    options.clip = clip;
    options.overlay = false; // painted below, with the rubber band
    renderPlan(painter, scene(), view(), options);
    if (withOverlay) {
        renderOverlay(painter, clip);
    }
}

void DrawingControl::renderOverlay(QPainter& painter, const QRectF& clip, bool items) const {
    const PlanView& v = view();
    // An empty clip stands for the whole view.
    const QRectF device = clip.isEmpty() ? QRectF(v.origin, v.size) : clip;
    if (items) {
        // The visible area is widened by 4 pixels on each side, so that shapes lying just outside
        // the clip whose lines reach into it are still painted. In pixels the bottom has the
        // larger y, hence the opposite signs at the two corners.
        const QRectF visible = QRectF(v.toWorld(device.bottomLeft() + QPointF(-4, 4)),
                                      v.toWorld(device.topRight() + QPointF(4, -4)))
                                   .normalized();
        for (const OverlayItem& item : overlay_) {
            // Modes 256 and -256 pass -1 in place of a palette colour, and -256 also sets the last
            // argument; any other mode is passed on as the colour.
            renderShapes(painter, item.shapes, v, palette_, 1.0, visible,
                         item.mode == 256 || item.mode == -256 ? -1 : item.mode, item.mode == -256);
        }
    }
    QPointF from, to;
    int style = 0;
    if (rubberBand(from, to, style)) {
        painter.save();
        painter.setClipRect(device);
        QPen pen(Qt::black, 0, Qt::DashLine);
        // A cosmetic pen keeps its width in pixels whatever transformation the painter has.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF a = v.toPixel(from);
        const QPointF b = v.toPixel(to);
        if (style == 2) {
            painter.drawRect(QRectF(a, b).normalized());
        } else {
            painter.drawLine(a, b);
        }
        painter.restore();
    }
}

QImage DrawingControl::renderImage() const {
    QImage image(viewportSize_, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter);
    return image;
}
