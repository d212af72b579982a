/*
 * Runs the parts common to the button bars: it creates the picture and title elements, follows the
 * pointer and reports clicks, while the derived class decides placement, hit areas and how a frame
 * is drawn. Mouse events of the child elements arrive in eventFilter, are converted to twips
 * relative to a picture and go to pointerMove, which keeps evidenziato_, capture_ and the hover
 * marks in step. A press goes through mouseDown, which changes the look and then emits BtnClick.
 * Button 0 exists from construction and is the model for the others, so the number of buttons must
 * be set before addButton fills the higher indices.
 */
#include "shell/kit/PictureButtonBar.h"

#include "core/modGenerale.h"
#include "shell/kit/SystemColours.h"
#include "shell/kit/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace buttonbar {

PictureElement::PictureElement(QWidget* parent) : QWidget(parent) {
    // Without tracking Qt reports movement only while a mouse button is held, and hovering would
    // go unnoticed.
    setMouseTracking(true);
    resize(32, 32); // the size of a picture element that has no picture yet
}

// A null picture empties the element but leaves its size alone, even with sizeToPicture. The size
// is taken in device-independent pixels: a 64 x 64 pixmap with a pixel ratio of 2 gives a 32 x 32
// element.
void PictureElement::setPicture(const QPixmap& picture, bool sizeToPicture) {
    picture_ = picture;
    if (sizeToPicture && !picture.isNull()) {
        resize(picture.deviceIndependentSize().toSize());
    }
    update();
}

void PictureElement::setBorder(bool border) {
    border_ = border;
    update();
}

void PictureElement::setDrawing(Drawing drawing) {
    drawing_ = drawing;
    update();
}

void PictureElement::setBackground(const QColor& colour) {
    background_ = colour;
    update();
}

// Paints from back to front: background, picture, hover frame, sunken border. The frame therefore
// lies over the picture, and the border over both.
void PictureElement::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    const int inset = border_ ? 2 : 0;
    if (!picture_.isNull()) {
        // A picture larger than a list row's fixed square is shrunk into it, not cut: cut, it showed
        // only its left part and ran up to the title.
        const QRect inside = rect().adjusted(inset, inset, -inset, -inset);
        const QSize size = picture_.deviceIndependentSize().toSize();
        if (size.width() > inside.width() || size.height() > inside.height()) {
            // Keeps the proportions and starts at the top left corner: a 64 x 32 picture in a 16 x
            // 16 square is drawn as 16 x 8 along the upper edge.
            const QSize fitted = size.scaled(inside.size(), Qt::KeepAspectRatio);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRect(inside.topLeft(), fitted), picture_);
        } else {
            p.drawPixmap(inset, inset, picture_);
        }
    }
    if (drawing_ != Drawing::None) {
        // The frame's edges end 30 twips (two pixels at 96 dpi) inside the far sides.
        const auto* bar = static_cast<const PictureButtonBar*>(parentWidget());
        // Works in twips and converts back: at 96 dpi a 32-pixel element is 480 twips wide, 450
        // remain, and the right edge falls at pixel 30 when there is no border. The cast above
        // needs the element to be a direct child of a PictureButtonBar, as makeButton creates it.
        const int r = bar->px(bar->tw(width()) - 30) + inset;
        const int b = bar->px(bar->tw(height()) - 30) + inset;
        // An erased frame is the same four lines in the background colour, so it still covers the
        // picture's pixels beneath them; only Drawing::None leaves the picture untouched.
        const bool erase = drawing_ == Drawing::ErasedFrame;
        const QColor light = erase ? background_ : QColor(255, 255, 255);
        const QColor dark = erase ? background_ : QColor(0, 0, 0);
        p.setPen(light);
        p.drawLine(inset, inset, inset, b);
        p.setPen(dark);
        p.drawLine(inset, b, r, b);
        p.drawLine(r, b, r, inset);
        p.setPen(light);
        p.drawLine(r, inset, inset, inset);
    }
    if (border_) {
        qDrawWinPanel(&p, rect(), palette(), true);
    }
}

} // namespace buttonbar

using buttonbar::PictureElement;

namespace {

// The classic mouse-pointer numbers of the caption button.
Qt::CursorShape cursorOf(qint16 shape) {
    // Numbers without a case, such as 0, 1 and 4, give the arrow.
    switch (shape) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// The title of an enabled button in the highlight-text colour, of a disabled one in the subdued colour.
void showTitleColour(QLabel* title, bool enabled) {
    const QColor colour = enabled ? SystemColours::highlightText() : SystemColours::inactiveBorder();
    // The style sheet holds a fixed colour value that does not follow the palette, so applyColours
    // has to call this again after a theme change.
    title->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
}

// The bits add up: left and middle together give 1 + 4 = 5. Other mouse buttons add nothing.
qint16 buttonsMask(Qt::MouseButtons buttons) {
    return qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                  (buttons & Qt::MiddleButton ? 4 : 0));
}

qint16 shiftMask(Qt::KeyboardModifiers modifiers) {
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                  (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace

PictureButtonBar::PictureButtonBar(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setMouseTracking(true);
    // Tells Qt not to clear the bar before painting, which obliges paintEvent to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    caption_ = new QPushButton(this);
    adopt(caption_);
    connect(caption_, &QPushButton::clicked, this, &PictureButtonBar::CaptionClick);
    // createButtons relies on button 0 being there. No layout is run here, because layoutButtons
    // is pure virtual and the derived part of the object does not exist yet.
    buttons_.push_back(makeButton());
}

// The horizontal resolution serves for heights too, so both axes use one scale.
int PictureButtonBar::px(double twips) const {
    return twipsToPixels(twips, logicalDpiX());
}
int PictureButtonBar::tw(double pixels) const {
    return pixelsToTwips(pixels, logicalDpiX());
}

QRect PictureButtonBar::twipsGeometry(const QWidget* element) const {
    const QRect g = element->geometry();
    return {tw(g.x()), tw(g.y()), tw(g.width()), tw(g.height())};
}

// The filter lets the bar see the element's mouse events before the element does; a child not
// adopted here would take no part in the hover tracking.
void PictureButtonBar::adopt(QWidget* element) {
    element->setMouseTracking(true);
    element->installEventFilter(this);
}

PictureButtonBar::Button PictureButtonBar::makeButton() {
    Button b;
    b.picture = new PictureElement(this);
    b.label = new QLabel(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    b.label->setFont(font);
    if (kind_ == Kind::Bar) {
        b.label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        b.label->setWordWrap(true);
    } else {
        b.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        b.label->resize(b.label->width(), b.label->fontMetrics().height());
    }
    adopt(b.picture);
    adopt(b.label);
    b.picture->setBackground(background());
    showTitleColour(b.label, true);
    // A child created after its parent is already visible stays hidden until it is shown, which is
    // the case when a visible bar is rebuilt.
    b.picture->show();
    b.label->show();
    return b;
}

QColor PictureButtonBar::background() const {
    return backColor_.value_or(SystemColours::appWorkspace());
}

QColor PictureButtonBar::BackColor() const {
    return background();
}

void PictureButtonBar::setBackColor(const QColor& colour) {
    backColor_ = colour;
    applyColours();
}

void PictureButtonBar::resetBackColor() {
    backColor_.reset();
    applyColours();
}

// The elements keep their own copies of the colours, so a change must be handed to them one by
// one; repainting the bar alone would not reach them.
void PictureButtonBar::applyColours() {
    for (Button& b : buttons_) {
        b.picture->setBackground(background());
        showTitleColour(b.label, b.enabled);
    }
    update();
}

void PictureButtonBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        applyColours();
    }
    QWidget::changeEvent(event);
}

QString PictureButtonBar::CaptionTitle() const {
    return caption_->text();
}
void PictureButtonBar::setCaptionTitle(const QString& text) {
    caption_->setText(text);
}
QString PictureButtonBar::CaptionToolTip() const {
    return caption_->toolTip();
}
void PictureButtonBar::setCaptionToolTip(const QString& text) {
    caption_->setToolTip(text);
}

void PictureButtonBar::setCaptionMousePinter(qint16 shape) {
    captionPointer_ = shape;
    // Zero removes the caption's own cursor, so it takes the one of the bar around it instead of a
    // fixed arrow.
    if (shape == 0) {
        caption_->unsetCursor();
    } else {
        caption_->setCursor(cursorOf(shape));
    }
}

// Gives null for an index without a button. Pointers to buttons 1 and up must not be kept across
// setNumBottoni, which deletes those elements.
QWidget* PictureButtonBar::picture(qint16 Indice) const {
    return valid(Indice) ? buttons_[Indice].picture : nullptr;
}
QLabel* PictureButtonBar::label(qint16 Indice) const {
    return valid(Indice) ? buttons_[Indice].label : nullptr;
}

// The value is the highest index, not the count: 3 gives the buttons 0 to 3. Values out of range
// are clamped, -3 to 0 and 150 to 98, and setting the same number again still rebuilds.
void PictureButtonBar::setNumBottoni(qint16 n) {
    // 99 marks "no button framed", so a bar holds the indices 0 to 98.
    numBottoni_ = qBound<qint16>(0, n, MaxIndice);
    createButtons(true);
}

void PictureButtonBar::Refresh() {
    createButtons(false);
    update();
}

// A rebuild empties button 0's picture and titles but keeps its size, border, key, disabled
// picture and enabled state, which the new buttons take over. Without a rebuild only the placement
// is done again.
void PictureButtonBar::createButtons(bool rebuild) {
    if (rebuild) {
        Button& zero = buttons_[0];
        zero.picture->setPicture(QPixmap(), false);
        zero.picture->setToolTip({});
        zero.enabledPicture = QPixmap();
        zero.label->clear();
        zero.label->setToolTip({});
        if (valid(evidenziato_)) {
            drawFrame(evidenziato_, true);
        }
        // The elements may be the ones whose event is being handled (a host rebuilding from BtnClick).
        for (int i = 1; i < buttons_.size(); ++i) {
            buttons_[i].picture->hide();
            buttons_[i].label->hide();
            buttons_[i].picture->deleteLater();
            buttons_[i].label->deleteLater();
        }
        buttons_.resize(1);
        // Both indices refer to the old set of buttons and could otherwise point past the end of
        // the shortened list.
        capture_ = -1;
        evidenziato_ = Nessuno;
        buttons_[0].hoverMark = false;
        buttons_[0].picture->setDrawing(PictureElement::Drawing::None);
        for (int i = 1; i <= numBottoni_; ++i) {
            Button copy = makeButton();
            // Fetched anew in each round, since the push_back below may move the vector's storage
            // and invalidate an earlier reference.
            const Button& first = buttons_[0];
            copy.picture->resize(first.picture->size());
            copy.picture->setBorder(first.picture->border());
            copy.disabledPicture = first.disabledPicture;
            copy.key = first.key;
            copy.enabled = first.enabled;
            copy.picture->setEnabled(first.enabled);
            copy.label->setStyleSheet(first.label->styleSheet());
            copy.label->resize(first.label->size());
            buttons_.push_back(copy);
        }
    }
    layoutButtons();
}

// Fills a button that already exists and gives false for an index outside the current set. It runs
// no layout itself, although a Bar's picture may resize its element here.
bool PictureButtonBar::addButton(qint16 Indice, const QString& Titolo, const QString& tooltip,
                                 const QPixmap& immagine, const QPixmap& immagineDis, const QString& chiave) {
    if (Indice < 0 || Indice > numBottoni_ || !valid(Indice)) {
        return false;
    }
    Button& b = buttons_[Indice];
    // A picture argument that holds no picture leaves the element's picture as it was.
    if (!immagine.isNull()) {
        b.picture->setPicture(immagine, kind_ == Kind::Bar);
        b.enabledPicture = immagine;
    }
    if (!immagineDis.isNull()) {
        b.disabledPicture = immagineDis;
    }
    b.label->setText(Titolo);
    b.picture->setToolTip(tooltip);
    b.label->setToolTip(tooltip);
    b.key = chiave;
    return true;
}

// A file that does not exist gives a null pixmap, which addButton takes as "leave the picture as
// it is".
QPixmap PictureButtonBar::pictureFromFile(const QString& path) {
    return modGenerale::EsisteFile(path) ? QPixmap(path) : QPixmap();
}

bool PictureButtonBar::BottoneAbilitato(qint16 Indice) const {
    return valid(Indice) && buttons_[Indice].enabled;
}

void PictureButtonBar::setBottoneAbilitato(qint16 Indice, bool enabled) {
    if (!valid(Indice)) {
        return;
    }
    Button& b = buttons_[Indice];
    b.picture->setPicture(enabled ? b.enabledPicture : b.disabledPicture, kind_ == Kind::Bar);
    showTitleColour(b.label, enabled);
    b.enabled = enabled;
    // eventFilter asks the picture widget whether it is enabled, so this is what stops hovering
    // and clicks; the title widget itself stays enabled.
    b.picture->setEnabled(enabled);
}

// The point (-1, -1) stands for a pointer off the button, so a press takes the frame away and
// releases the capture.
void PictureButtonBar::pressLook(int i) {
    pointerMove(i, QPoint(-1, -1));
}

// Going onto button 0 with nothing framed draws its frame, sets capture_ and evidenziato_ to 0 and
// returns 0. Going off it erases the frame, sets capture_ to -1 and returns 99. 99 is never a
// valid index, since the last one possible is 98.
int PictureButtonBar::pointerMove(int i, QPoint p) {
    int k = i;
    if (k > lastIndex()) {
        capture_ = -1;
        evidenziato_ = qint16(k);
        return k;
    }
    const bool on = onButton(i, p);
    bool newlyFramed = false;
    if (on && i != evidenziato_) {
        drawFrame(i, false);
        capture_ = i;
        buttons_[i].hoverMark = true;
        newlyFramed = true;
    }
    // Passing straight from one framed button to another takes two calls: with 0 framed, a call
    // for 1 frames 1, erases 0 and stores 99; the next movement over 1 stores 1.
    if (evidenziato_ != Nessuno && newlyFramed && valid(evidenziato_) && buttons_[evidenziato_].hoverMark) {
        drawFrame(evidenziato_, true);
        buttons_[evidenziato_].hoverMark = false;
        k = Nessuno;
    }
    if (!on) {
        // Releasing the capture also when no button is framed: a picture left holding it would take
        // the presses meant for the other buttons.
        if (valid(evidenziato_)) {
            drawFrame(evidenziato_, true);
            buttons_[evidenziato_].hoverMark = false;
        }
        capture_ = -1;
        k = Nessuno;
    }
    evidenziato_ = qint16(k);
    return k;
}

void PictureButtonBar::mouseDown(int i) {
    pressLook(i);
    emit BtnClick(qint16(i), buttons_[i].key);
}

// The pointer may be over another element, so the result can be negative or larger than the
// picture; onButton judges such points.
QPoint PictureButtonBar::twipsIn(int i, const QPointF& globalPos) const {
    const QPointF local = buttons_[i].picture->mapFromGlobal(globalPos);
    return {tw(local.x()), tw(local.y())};
}

bool PictureButtonBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt delivers the second press of a quick pair as a double click, so that type must be handled
    // like a press or the second click would be lost.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease) {
        return QWidget::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF global = mouse->globalPosition();
    int pictureOf = -1;
    int labelOf = -1;
    for (int i = 0; i < buttons_.size(); ++i) {
        if (watched == buttons_[i].picture) {
            pictureOf = i;
        } else if (watched == buttons_[i].label) {
            labelOf = i;
        }
    }
    // Asked of the widget and not of Button::enabled, so that disabling the whole bar, which
    // disables its children, counts as well.
    const bool pictureEnabled = pictureOf >= 0 && buttons_[pictureOf].picture->isEnabled();

    if (type == QEvent::MouseMove) {
        if (watched == caption_) {
            if (capture_ >= 0) {
                pointerMove(capture_, twipsIn(capture_, global));
            }
            return QWidget::eventFilter(watched, event);
        }
        if (capture_ >= 0) {
            pointerMove(capture_, twipsIn(capture_, global));
        } else if (pictureEnabled) {
            pointerMove(pictureOf, twipsIn(pictureOf, global));
        } else if (labelOf >= 0 && buttons_[labelOf].picture->isEnabled()) {
            // Over the title, the picture's own corner is passed as the position, so the title
            // frames its button. The capture is set here too because pointerMove leaves it alone
            // when the button is already the framed one.
            if (pointerMove(labelOf, QPoint(0, 0)) < Nessuno) {
                capture_ = labelOf;
            }
        } else if (pictureOf >= 0) {
            emitSurfaceMove(mouse, global); // a disabled picture lets the movement through to the bar
        }
        // Ends the event here: passed on, a movement the element ignores would travel up to the
        // bar and be handled again in mouseMoveEvent.
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        // Qt sends the release to the element that was pressed, even if the pointer has left it
        // since. The next movement, measured against this button, settles whether it is framed.
        const int target = capture_ >= 0 ? capture_ : (pictureEnabled ? pictureOf : -1);
        if (target >= 0) {
            capture_ = target; // a pointer still over the button is framed again, its leaving seen
        }
        return watched == caption_ ? QWidget::eventFilter(watched, event) : true;
    }
    // A press goes to the captured picture while the pointer is on its button (its title included),
    // else to the picture or the title under the pointer: a second press where the first one was, with
    // no movement between to frame the button again, is a click like the first.
    int target = -1;
    // The enabled state is checked again because setBottoneAbilitato can disable a framed button
    // without releasing the capture.
    if (capture_ >= 0 && buttons_[capture_].picture->isEnabled() &&
        onButton(capture_, twipsIn(capture_, global))) {
        target = capture_;
    } else if (pictureEnabled) {
        target = pictureOf;
    } else if (labelOf >= 0 && buttons_[labelOf].picture->isEnabled()) {
        target = labelOf;
    }
    if (target >= 0) {
        mouseDown(target);
        return true;
    }
    // The caption must receive its own presses and releases, or it would never emit clicked.
    return watched == caption_ ? QWidget::eventFilter(watched, event) : true;
}

void PictureButtonBar::emitSurfaceMove(QMouseEvent* event, const QPointF& globalPos) {
    // Mapped from the global position because the event may come from a disabled picture, whose
    // local coordinates are not the bar's.
    const QPointF local = mapFromGlobal(globalPos);
    emit MouseMove(buttonsMask(event->buttons()), shiftMask(event->modifiers()), float(tw(local.x())),
                   float(tw(local.y())));
}

void PictureButtonBar::mouseMoveEvent(QMouseEvent* event) {
    // During a capture the movement serves the framed button only, and no MouseMove is emitted.
    if (capture_ >= 0) {
        pointerMove(capture_, twipsIn(capture_, event->globalPosition()));
        return;
    }
    emitSurfaceMove(event, event->globalPosition());
}

void PictureButtonBar::leaveEvent(QEvent* event) {
    // With the capture the picture would see the pointer anywhere; off the bar it is off every button.
    if (capture_ >= 0) {
        pointerMove(capture_, QPoint(-1, -1));
    }
    QWidget::leaveEvent(event);
}

void PictureButtonBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void PictureButtonBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Covers the full rectangle before the derived class draws on it, as the opaque paint
    // attribute requires.
    p.fillRect(rect(), background());
    paintSurface(p);
}
