#pragma once

#include <QString>

class QLabel;
class QWidget;

// The small controls the data forms share.
namespace ControlliForm {

// A value the form only shows: bordered, right-aligned, on pale yellow.
QLabel* valoreMostrato(QWidget* parent, int larghezza = 80);
// A caption from the string table (its text is set by the form translation).
QLabel* didascalia(int numero, QWidget* parent);
// A unit beside a value ("m", "m²", "W"): the same in every language.
QLabel* unita(const QString& testo, QWidget* parent);

} // namespace ControlliForm
