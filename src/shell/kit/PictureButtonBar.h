#pragma once

#include <QColor>
#include <QPixmap>
#include <QVector>
#include <QWidget>
#include <optional>

class QLabel;
class QPainter;
class QPushButton;

namespace buttonbar {

// The picture element of one button: its picture, the pressed (sunken) border, and what the bar has drawn
// on it, which stays until it is cleared so that the hover frame survives repaints.
class PictureElement : public QWidget {
    Q_OBJECT
public:
    enum class Drawing { None, Frame, ErasedFrame };

    explicit PictureElement(QWidget* parent);

    void setPicture(const QPixmap& picture, bool sizeToPicture);
    const QPixmap& picture() const { return picture_; }
    void setBorder(bool border);
    bool border() const { return border_; }
    void setDrawing(Drawing drawing);
    Drawing drawing() const { return drawing_; }
    void setBackground(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    bool border_ = false;
    Drawing drawing_ = Drawing::None;
    QColor background_;
};

} // namespace buttonbar

// What sdBar and sdBarEX share: a caption button across the top and buttons numbered from 0, each a picture
// element with a title label, a raised frame on the button under the pointer, and BtnClick when an enabled
// button is pressed with any mouse button. All geometry is worked out in twips and shown in pixels.
//
// While a button is framed its picture holds the bar's mouse capture: every pointer movement over the bar
// goes to that picture, so the bar notices the pointer leaving the button wherever it goes.
class PictureButtonBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor RESET resetBackColor)
    Q_PROPERTY(qint16 NumBottoni READ NumBottoni WRITE setNumBottoni)
    Q_PROPERTY(QString CaptionTitle READ CaptionTitle WRITE setCaptionTitle)
    Q_PROPERTY(QString CaptionToolTip READ CaptionToolTip WRITE setCaptionToolTip)
    Q_PROPERTY(qint16 CaptionMousePinter READ CaptionMousePinter WRITE setCaptionMousePinter)

public:
    static constexpr qint16 Nessuno = 99; // BottoneEvidenziato when no button is framed
    static constexpr qint16 MaxIndice = 98;

    bool Enabled() const { return isEnabled(); }
    // Lays the buttons out again and repaints the bar.
    void Refresh();

    qint16 NumBottoni() const { return numBottoni_; }
    // Rebuilds the buttons 1 to n as blank copies of button 0 (pictures, titles, keys must be given again).
    void setNumBottoni(qint16 n);

    QString CaptionTitle() const;
    void setCaptionTitle(const QString& text);
    QString CaptionToolTip() const;
    void setCaptionToolTip(const QString& text);
    qint16 CaptionMousePinter() const { return captionPointer_; }
    void setCaptionMousePinter(qint16 shape);

    bool BottoneAbilitato(qint16 Indice) const;
    void setBottoneAbilitato(qint16 Indice, bool enabled);

    QColor BackColor() const;
    void setBackColor(const QColor& colour);
    void resetBackColor(); // back to the desktop's workspace colour, following the theme

    qint16 BottoneEvidenziato() const { return evidenziato_; }

    // The elements of button i, for hosts and tests that need their geometry.
    QWidget* picture(qint16 Indice) const;
    QLabel* label(qint16 Indice) const;
    QPushButton* captionButton() const { return caption_; }

    // Twips of this bar's screen.
    int px(double twips) const;
    int tw(double pixels) const;

signals:
    // An enabled button went down under any mouse button; raised after the bar has updated its look.
    void BtnClick(qint16 Indexbtn, const QString& chiave);
    // The pointer moved over the bar's own surface (Button and Shift as bit masks, X and Y in twips).
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void CaptionClick();

protected:
    // A bar of large buttons (picture above a centred, wrapped title, pictures sized to their image) or a
    // list (small fixed pictures, the title to the right on one line).
    enum class Kind { Bar, List };
    PictureButtonBar(Kind kind, QWidget* parent);

    struct Button {
        buttonbar::PictureElement* picture = nullptr;
        QLabel* label = nullptr;
        QPixmap enabledPicture;
        QPixmap disabledPicture;
        QString key;
        bool hoverMark = false; // the frame is drawn on this button
        bool enabled = true;
    };

    bool addButton(qint16 Indice, const QString& Titolo, const QString& tooltip, const QPixmap& immagine,
                   const QPixmap& immagineDis, const QString& chiave);
    static QPixmap pictureFromFile(const QString& path);
    int lastIndex() const { return int(buttons_.size()) - 1; }
    const Button& button(int i) const { return buttons_[i]; }
    Button& button(int i) { return buttons_[i]; }
    bool valid(int i) const { return i >= 0 && i <= lastIndex(); }

    // Geometry of the elements in twips.
    QRect twipsGeometry(const QWidget* element) const;

    virtual void layoutButtons() = 0;
    // Is (x, y), in twips relative to picture i, on button i?
    virtual bool onButton(int i, QPoint p) const = 0;
    virtual void drawFrame(int i, bool erase) = 0;
    // What a press does to the look of button i before BtnClick.
    virtual void pressLook(int i);
    // Paints what the bar draws on its own surface.
    virtual void paintSurface(QPainter& painter) {}

    // The pointer-movement steps over picture i at p (twips); gives the resulting index k.
    int pointerMove(int i, QPoint p);

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

    QColor background() const;

private:
    void createButtons(bool rebuild);
    Button makeButton();
    void adopt(QWidget* element);
    void applyColours();
    void mouseDown(int i);
    QPoint twipsIn(int i, const QPointF& globalPos) const;
    void emitSurfaceMove(QMouseEvent* event, const QPointF& globalPos);

    Kind kind_;
    QPushButton* caption_;
    QVector<Button> buttons_;
    qint16 numBottoni_ = 0;
    qint16 evidenziato_ = Nessuno;
    int capture_ = -1; // the picture that holds the mouse capture, -1 for none
    qint16 captionPointer_ = 0;
    std::optional<QColor> backColor_;
};
