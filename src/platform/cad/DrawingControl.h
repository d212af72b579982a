#pragma once

#include "platform/cad/DrawingStore.h"
#include "platform/cad/PlanPalette.h"
#include "platform/cad/PlanRenderer.h"
#include "platform/cad/PlanShapes.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QEventLoop;
class QPainter;
class Progress;
class DrawingViewPort;

// The drawing control the program talks to: the store's members (DrawingStore) plus the view, input,
// background and output members, under the control's own names. It works without a widget (the area
// and print dialogs use hidden controls; plan commands and their tests run on it alone); a view port
// (the canvas widget) attaches to show it and feed it the mouse.
//
// The view is a display list: Redraw appends a pass (a snapshot of the visible layers of the open
// database); zoom, pan, resize and expose repaint the passes without asking the program. DrawEntity
// and HighlightEntity paint above the passes until ClearView.
class DrawingControl : public QObject, public DrawingStore {
    Q_OBJECT
public:
    // Codes of LastInputCode.
    static constexpr int InputPoint = 13;
    static constexpr int InputCancelled = 27;

    explicit DrawingControl(QObject* parent = nullptr);
    ~DrawingControl() override;

    // --- view ---
    // Redraws inside a group that starts on an empty view (the plan painted again layer by layer) are
    // made when the group ends: each record is read once for all the passes. When they give again the
    // passes the last ClearView took away, those are taken back with only the records that changed
    // since painted again: a plan that did not change is not read at all. What the group leaves is what
    // its Redraws would have made one by one; reading the passes during the group makes them at once.
    class RedrawGroup {
    public:
        explicit RedrawGroup(DrawingControl& control);
        ~RedrawGroup();
        RedrawGroup(const RedrawGroup&) = delete;
        RedrawGroup& operator=(const RedrawGroup&) = delete;
        // Ends the group, making what its Redraws left; a failure goes to the caller.
        void end();

    private:
        DrawingControl* control_;
    };
    void Redraw();
    // Redraw of a regular grid whose lines lie `spacing` drawing units apart: the view leaves the
    // grid out wherever its lines would come closer than MinGridPixels.
    void RedrawGrid(double spacing);
    // The same pass of the grid database at `path` (folder/NAME) without opening it in place of the
    // open one, which stays open as it is: the plan's grid is painted beneath a drawing a step keeps
    // open without closing that drawing and opening it again.
    void RedrawGridOf(const QString& path, double spacing);
    void ClearView(int mode = 0);
    // 1 in, -1 out (factor 2 about the centre), 0 extents, 2 window picked by the user, -2 previous.
    void Zoom(int mode);
    // Inserts of the block named are drawn at least `pixels` across, about their insertion point,
    // however far the view is zoomed out (0: as large as the zoom makes them). A view setting: the
    // drawing is not changed.
    void SetMinimumBlockPixels(const QString& block, double pixels);
    // The view as the user has set it (centre and scale), to be given back by restoreUserView; none
    // while the view still follows the drawing's extents (nothing zoomed or panned since).
    std::optional<PlanView> userView() const;
    // Puts back a view userView gave; none: the view follows the extents again, fitting the drawing to
    // the view port whatever size it takes.
    void restoreUserView(const std::optional<PlanView>& view);
    // Toggles the entity (every record with the id) above the passes: -256 exclusive-or, 256 its own
    // colour, any other value that palette colour. The same call again takes it away.
    void DrawEntity(const QString& id, int mode);
    // The same for each of the entities, in order.
    void DrawEntities(const QStringList& ids, int mode);
    // Paints the entity above the passes in a colour (1 red, 256 or -256 its own) until ClearView.
    void HighlightEntity(const QString& id, int colour);
    // The same for each of the entities, in order.
    void HighlightEntities(const QStringList& ids, int colour);

    // --- input ---
    // Modal point input: returns when the user clicks (LastInputCode 13, the point in x, y) or
    // cancels with Esc, the right button or by closing the window (27, x and y unchanged).
    void GetPoint(const QString& prompt, double& x, double& y);
    // As GetPoint, with a rubber rectangle (style 2) or line (other styles) from (x1, y1).
    void GetSecondPoint(const QString& prompt, double& x2, double& y2, double x1, double y1, int style);
    int LastInputCode() const { return lastInputCode_; }
    // Picking: the aperture in pixels, turned into drawing units with the current zoom.
    void SetPickAperture(int pixels);
    // Makes current the entity nearest to the point within the aperture (Found); candidates are
    // ordered by distance, then record number, and the search goes on after the candidate whose
    // record number is given (0: from the start). Hidden and unpainted records are searched too.
    void FindNearest(double x, double y, long fromRecord);
    void SetSearchPolygon(const QString& id);
    // The next entity (record order, after fromRecord) inside the search polygon: with mode 1 wholly
    // inside, otherwise partly.
    void SearchInPolygon(int mode, long fromRecord);
    void SetCursorMode(int mode);
    void SetCursorIcon(const QString& text, const QPixmap& icon, int mode);

    // --- background ---
    void SetBackgroundColor(int red, int green, int blue);
    // The background is a sheet of that many pixels, placed on the drawing by SetBackgroundPlacement.
    void SetBackgroundSize(int width, int height);
    // Pixel (px1, py1) of the background lies on the world point (wx1, wy1), pixel (px2, py2) on (wx2, wy2).
    void SetBackgroundPlacement(double px1, double py1, double wx1, double wy1, double px2, double py2,
                                double wx2, double wy2);
    // A picture (BMP or any format QImage reads) stretched over its placed pixels; a missing, unreadable
    // or oversized file fails with an error naming it.
    void LoadRasterBackground(const QString& file);
    // The vector drawings are read by the control's own DXF reader: a driver name is accepted and kept
    // (an empty name unloads it) and reading does not depend on it.
    void LoadDrawingDriver(const QString& file);
    void AttachVectorBackground(const QString& driver, const QString& file, const QString& name,
                                QObject* unused = nullptr);
    // A handle (0 or more) to a raster or DXF file whose size or extents can be read; negative when the
    // file cannot be read (DWG files, damaged files): -1 missing, -2 unreadable.
    int OpenExternalDrawing(const QString& file);
    void CloseExternalDrawing(int handle);
    void GetExternalExtMin(int handle, double& x, double& y) const;
    void GetExternalExtMax(int handle, double& x, double& y) const;
    int GetRasterWidth(int handle) const;
    int GetRasterHeight(int handle) const;
    void ShowBackground(int show);

    // --- output ---
    // Output goes to the painter (on a printer, a PDF writer, an image) until EndDeviceOutput.
    void SetOutputDC(QPainter* painter);
    void SetPrintOptionA(int option) { printOptionA_ = option; }
    void SetPrintOptionB(int option) { printOptionB_ = option; }
    // Item 3: width, item 4: height of the output device, in points of 0.35278 mm.
    long GetDeviceSize(int kind, int item) const;
    // The window (x1, y1)-(x2, y2) true to scale 1:scale, its top-left corner at the device point
    // (left, top) in points; units is drawing units per metre.
    void PrintWindow(double top, double left, double x1, double y1, double x2, double y2,
                     double unitsPerMetre, double scale);
    // The window fitted (proportions kept, centred) into the device rectangle given in points.
    void PrintWindowFit(double top, double left, double bottom, double right, double x1, double y1, double x2,
                        double y2, int mode);
    // Ends the output: the view is the device again and the output picture is dropped.
    void EndDeviceOutput(int mode);

    // One Redraw made for output instead of the view: the drawing at `path` with the layers named in
    // `hidden` hidden and then those in `shown` shown, its other layers as the drawing has them.
    struct OutputRedraw {
        QString path;
        QStringList hidden;
        QStringList shown;
    };
    // The passes the Redraws would paint one after the other in the view, made apart from it: the view
    // is neither changed nor painted again, the drawings are read as they are (changes not yet written
    // included) and left as they are, the open database and its cursor stay. Polygons whose ids are in
    // `outlined` are drawn as outlines in their layer's line. Each record read is a step of a stage of
    // `progress` under `stage`: a stop (ProgressCancelled) leaves everything as it was.
    std::vector<ShapeList> paintForOutput(const std::vector<OutputRedraw>& redraws,
                                          const QSet<QByteArray>& outlined, const QString& stage,
                                          Progress& progress) const;
    // What the output members print instead of the view, over the view's background: passes painted
    // apart (paintForOutput), with a palette and a background display of their own. Each shape printed
    // is a step of a stage of `progress` under `stage`, when a progress is given.
    struct OutputPicture {
        std::vector<ShapeList> passes;
        PlanPalette palette;
        bool backgroundShown = true;
        Progress* progress = nullptr;
        QString stage;
    };
    // Until EndDeviceOutput (null: the view again). The picture must outlive the output.
    void SetOutputPicture(const OutputPicture* picture) { outputPicture_ = picture; }
    // The view as an image on the clipboard.
    void CopyViewToClipboard();
    // Replaces the content of the open database with the entities of a DXF file.
    void ImportDrawing(const QString& file);
    // Writes the open database as a DXF file.
    void ExportDxf(const QString& file);

    // --- palette ---
    void GetPaletteColor(int index, int& red, int& green, int& blue) const;
    void SetPaletteColor(int index, int red, int green, int blue);
    const PlanPalette& palette() const { return palette_; }

    // --- for the canvas and for tests ---
    const PlanView& view() const;
    QPointF toWorld(QPointF pixel) const { return view().toWorld(pixel); }
    QPointF toPixel(QPointF world) const { return view().toPixel(world); }
    void setViewportSize(QSize size);
    QSize viewportSize() const { return viewportSize_; }
    // What the view holds; the passes in the order they were painted.
    const std::vector<ShapeList>& passes() const {
        settle();
        return passes_;
    }
    const std::vector<OverlayItem>& overlay() const { return overlay_; }
    QRectF extents() const;
    // What the view's base picture (background and passes, as render paints them without what lies
    // above) is painted from: equal stamps paint the same picture. A plan cleared and painted again
    // unchanged, with the same background loaded again, gives back the stamp it had, so a view port
    // that compares them paints nothing after a click that changed nothing.
    struct SceneStamp {
        std::uint64_t passes = 0;
        std::uint64_t minimumSizes = 0;
        bool backgroundShown = true;
        QRgb backgroundColour = 0;
        bool backgroundArea = false;
        QRectF area;
        qint64 raster = 0;
        QRectF rasterRect;
        std::uint64_t vector = 0;
        PlanPalette palette;
        PlanView view;
        bool operator==(const SceneStamp&) const = default;
    };
    SceneStamp sceneStamp() const;
    // Paints the whole view (or the part inside clip) to a painter: the one render function.
    void render(QPainter& painter, const QRectF& clip = {}, bool withOverlay = true) const;
    // What lies above the passes: the toggled and highlighted entities and the rubber band.
    void renderOverlay(QPainter& painter, const QRectF& clip = {}, bool items = true) const;
    // The view as an image of the viewport's size.
    QImage renderImage() const;
    // Mouse and keys from the canvas, in pixels.
    void mousePressed(int button, QPointF pixel);
    void mouseReleased(int button, QPointF pixel);
    void mouseMoved(QPointF pixel);
    void escapePressed();
    void pan(QPointF pixelDelta);
    // The window holding the canvas is closing: a modal input ends as Esc.
    void cancelInput();
    bool inModalInput() const { return modalLoop_ != nullptr; }
    // The rubber band of a modal input, in drawing units (empty when none).
    bool rubberBand(QPointF& from, QPointF& to, int& style) const;
    // Test hook: the next modal inputs take these answers (code 13 with a point, or 27) in order
    // instead of waiting for the user.
    void queueInput(int code, double x = 0, double y = 0);
    // The view port showing the control (null: none); it detaches itself before it goes. Attaching
    // one repaints it with what the control holds.
    void attachViewPort(DrawingViewPort* viewPort);
    DrawingViewPort* viewPort() const { return viewPort_; }
    int cursorMode() const { return cursorMode_; }
    const QPixmap& cursorIcon() const { return cursorIcon_; }

signals:
    void Click(int button, double x, double y);
    void MouseMove(double x, double y);
    // Esc on the plan with no modal input under way: the program's armed command is to be cancelled.
    void EscapePressed();
    // The prompt of a modal input (empty when it ends), for the status bar.
    void promptChanged(const QString& prompt);
    // The base picture changed (passes, background, zoom): everything must be painted again.
    void sceneChanged();
    // Only what lies above the passes changed (overlay, rubber band).
    void overlayChanged();
    void cursorChanged();

protected:
    PlanScene scene() const;
    PlanBackground background_;
    bool backgroundShown_ = true;
    PlanPalette palette_;

private:
    struct InputResult {
        int code = InputCancelled;
        QPointF point;
    };
    InputResult waitForPoint(const QString& prompt, bool rubber, QPointF anchor, int style,
                             bool acceptDrag = false);
    void setView(const PlanView& view, bool remember);
    void toggleOverlay(OverlayItem item, const QByteArray& key);
    ShapeList entityShapes(const QString& id) const;
    QByteArray overlayKey(const QString& id) const;
    // The open database's file, as a refusal of its drawing names it.
    QString drawingFile() const;
    void highlight(const QString& id, ShapeList shapes, int colour);
    void highlightKeyed(const QByteArray& key, ShapeList shapes, int colour); // key: "H" + overlayKey(id)
    bool toggle(const QString& id, ShapeList shapes, int mode); // false when there was nothing to paint
    // Takes an item out of the overlay, keeping the places of the highlights after it.
    void removeOverlayAt(std::size_t at);

    // What a Redraw painted from: equal for two Redraws that make the same pass.
    struct PassMade {
        QString path;
        std::shared_ptr<const DrawingTable> table; // while the pass is still to be made
        std::uint64_t contentVersion = 0;
        DrawingTable::ChangePoint changes;
        std::uint64_t styles = 0;
        std::vector<bool> shown; // PlanShapeBuilder::layersShown
        std::uint64_t minimumVersion = 0;
        double gridSpacing = 0;
        bool samePainting(const PassMade& other) const;
    };
    PassMade passMade(const QString& path, std::shared_ptr<const DrawingTable> table,
                      double gridSpacing) const;
    // A pass of the table loaded for `path` (the open database's or another's).
    void redraw(const QString& path, std::shared_ptr<const DrawingTable> table, double gridSpacing);
    // Appends the pass of the table (painted as `builder` shows it), taking unchanged records' shapes
    // from the passes already painted or the ones the last ClearView took away.
    void makePass(const DrawingTable& table, const QString& path, const PlanShapeBuilder& builder,
                  double gridSpacing);
    // The passes of the Redraws `made` (a group's, on an empty view) made at once.
    void makeGroupPasses(const std::vector<PassMade>& made);
    // Makes the passes the group's Redraws left to be made (made_ then follows passes_ again).
    void settle() const;
    void settleNow();
    // The passes the last ClearView took away, made as `made` says, by painting again the records that
    // changed since; false when the changes cannot be told.
    bool patchRecycled(const std::vector<PassMade>& made);

    std::vector<ShapeList> passes_;
    // The passes' content as a number (SceneStamp::passes), new at every change; the recycled passes
    // keep theirs, and give it back when they are taken back unchanged.
    std::uint64_t passesVersion_ = 0;
    std::uint64_t recycledVersion_ = 0;
    std::uint64_t lastVersion_ = 0;
    void passesChanged() { passesVersion_ = ++lastVersion_; }
    // The vector background loaded (0: none), as its loading numbered it.
    std::uint64_t vectorSerial_ = 0;
    std::unordered_map<QString, RecordKeys> recordKeys_; // by database path, for the next Redraw
    std::vector<ShapeList> recycled_;                    // the passes the last ClearView took away
    PaintedIndex recycledIndex_;
    // How each pass was made: made_ follows passes_ and then the passes still to be made (deferred_ of
    // them, all of a group that took the recycled passes' places so far); recycledMade_ follows recycled_.
    std::vector<PassMade> made_;
    std::vector<PassMade> recycledMade_;
    std::size_t deferred_ = 0;
    int groups_ = 0;
    std::uint64_t minimumVersion_ = 0;
    std::vector<OverlayItem> overlay_;
    std::vector<QByteArray> overlayKeys_;        // parallel to overlay_: "X" toggles, "H" highlights
    QHash<QByteArray, std::size_t> highlighted_; // the "H" keys in overlayKeys_, by their place
    QSize viewportSize_{800, 600};
    QHash<QString, double> minimumPixels_; // by block name
    bool viewSet_ = false;                 // until the first zoom or pan the view follows the extents
    mutable PlanView view_;
    std::vector<PlanView> history_;

    int lastInputCode_ = InputCancelled;
    QEventLoop* modalLoop_ = nullptr;
    InputResult modalResult_;
    bool modalAcceptDrag_ = false;
    bool dragPressed_ = false;
    QPointF dragPressPixel_;
    bool rubberOn_ = false;
    QPointF rubberFrom_, rubberTo_;
    int rubberStyle_ = 2;
    std::deque<InputResult> queuedInput_;

    int pickAperture_ = 6;
    std::vector<QPointF> searchPolygon_;
    QByteArray searchPolygonId_;
    int cursorMode_ = 0;
    QPixmap cursorIcon_;
    DrawingViewPort* viewPort_ = nullptr;

    // Background placement: two pixel and world pairs, and the sheet's size in pixels.
    QPointF placementPixel1_{0, 0}, placementWorld1_{0, 0}, placementPixel2_{1, 1}, placementWorld2_{1, -1};
    bool placed_ = false;
    QSize sheetPixels_;
    QPointF placeOnWorld(QPointF pixel) const;
    void updateArea();
    QString driver_;
    struct External {
        bool raster = false;
        QSize pixels;
        QRectF extents;
    };
    std::map<int, External> externals_;
    int nextHandle_ = 1;
    QPainter* output_ = nullptr;
    const OutputPicture* outputPicture_ = nullptr;
    int printOptionA_ = 0;
    int printOptionB_ = 1;
    void printInto(const QRectF& devicePixels, const QRectF& window);
};
