#pragma once

#include "shell/kit/PictureButtonBar.h"

#include <QVector>

// The vertical bar of large picture buttons, each picture with its title centred below it, docked to the
// left edge of its window. Buttons of the radio style keep a sunken border while they are the pressed
// button of the bar; the project window's workflow bar uses it to show the current page.
//
// Hosts set NumBottoni to the index of their last button, add every button with xAddBottone in ascending
// order, call Refresh so the titles' real heights are laid out, and handle BtnClick.
class sdBar : public PictureButtonBar {
    Q_OBJECT
public:
    explicit sdBar(QWidget* parent = nullptr);

    // Sets up button Indice; false for an index outside 0 to NumBottoni. Stile 1 is the radio style.
    bool xAddBottone(qint16 Indice, const QString& Titolo, const QString& tooltip, const QPixmap& immagine,
                     const QPixmap& immagineDis, qint32 Stile = 0, const QString& chiave = {});
    // The same with the pictures loaded from files; a missing or empty file gives no picture.
    bool xAddBottoneEX(qint16 Indice, const QString& Titolo, const QString& tooltip, const QString& immagine,
                       const QString& immagineDis, qint32 Stile = 0, const QString& chiave = {});

    // Whether a radio-style button is the pressed one. Setting True presses it alone, False releases every
    // button of the bar; buttons of other styles are left alone.
    bool BottonePremuto(qint16 Indice) const;
    void setBottonePremuto(qint16 Indice, bool pressed);

    const QVector<qint32>& StiliBottoni() const { return stili_; }

protected:
    void layoutButtons() override;
    bool onButton(int i, QPoint p) const override;
    void drawFrame(int i, bool erase) override;
    void pressLook(int i) override;

private:
    bool radio(int i) const { return i >= 0 && i < stili_.size() && stili_[i] == 1; }
    void SelezionaBottone(int i);

    QVector<qint32> stili_;
};
