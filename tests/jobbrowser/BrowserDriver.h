#pragma once

#include "core/JobFiles.h"
#include "jobbrowser/CBrowseDialog.h"
#include "jobbrowser/CFileListCtrl.h"
#include "jobbrowser/Dossiva.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>

// Drives the browser as a user would: mouse and key events sent to the list's views.
namespace driver {

inline QStringList rowNames(const CFileListCtrl& list) {
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row) {
        names << list.rowName(row);
    }
    return names;
}

inline int rowOf(const CFileListCtrl& list, const QString& name) {
    return rowNames(list).indexOf(name);
}

// The centre of a row in the active view's viewport (the view is laid out first).
inline QPoint rowCentre(CFileListCtrl& list, int row) {
    QAbstractItemView* view = list.activeView();
    QApplication::processEvents();
    return view->visualRect(view->model()->index(row, 0)).center();
}

inline void mouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button) {
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button,
                      type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void doubleClick(CFileListCtrl& list, const QPoint& pos) {
    mouse(list.activeView()->viewport(), QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
}

inline void moveTo(CFileListCtrl& list, const QPoint& pos) {
    mouse(list.activeView()->viewport(), QEvent::MouseMove, pos, Qt::NoButton);
}

inline void key(CFileListCtrl& list, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(list.activeView(), &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers);
    QApplication::sendEvent(list.activeView(), &release);
}

// A browser set up as the program's new/open dialog sets it up.
inline void setUpAsHost(Dossiva& browser, bool saveMode) {
    browser.setLockParentDir(true);
    browser.setFileToFindDescription(QStringLiteral("Progetto Ventilari"));
    browser.setFileToFindExtension(QString::fromLatin1(JobFiles::JobDatabaseName));
    browser.setDirectoriesFirst(true);
    browser.setShowType(0);
    browser.setWorkDescr(QStringLiteral("Progetti Ventilari"));
    browser.SetFilesTypeToShow(0);
    browser.setSaveMode(saveMode);
    browser.CheckFileExtension(false);
    browser.CheckFileOnExit(false);
}

} // namespace driver
