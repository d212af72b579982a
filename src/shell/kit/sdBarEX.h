#pragma once

#include "shell/kit/PictureButtonBar.h"

#include <QVector>

// The list of picture buttons: each row a small picture with its title to the right. The frame of the
// button under the pointer is drawn around the whole row.
class sdBarEX : public PictureButtonBar {
    Q_OBJECT
public:
    explicit sdBarEX(QWidget* parent = nullptr);

    // Sets up button Indice; false for an index outside 0 to NumBottoni.
    bool xAddBottone(qint16 Indice, const QString& Titolo, const QString& tooltip, const QPixmap& immagine,
                     const QPixmap& immagineDis, const QString& chiave = {});
    // The same with the pictures loaded from files; a missing or empty file gives no picture.
    bool xAddBottoneEX(qint16 Indice, const QString& Titolo, const QString& tooltip, const QString& immagine,
                       const QString& immagineDis, const QString& chiave = {});

protected:
    void layoutButtons() override;
    bool onButton(int i, QPoint p) const override;
    void drawFrame(int i, bool erase) override;
    void paintSurface(QPainter& painter) override;

private:
    QVector<int> framedRows_; // rows whose frame is drawn on the bar's surface
};
