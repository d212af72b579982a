#pragma once

#include <clocale>
#include <locale>
#include <string>

// Puts the process under a locale whose decimal separator is a comma for the life of the scope, so
// tests show the number helpers do not depend on the locale. The C locale is switched to a real
// comma-decimal locale where one is installed (the test script generates it_IT.UTF-8), and the C++
// global locale always gets a comma numpunct facet.
class CommaLocale {
public:
    CommaLocale() : previousCpp_(std::locale()) {
        if (const char* current = std::setlocale(LC_ALL, nullptr)) {
            previousC_ = current;
        }
        for (const char* name : {"it_IT.UTF-8", "it_IT.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                realLocale_ = true;
                break;
            }
        }
        std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    }
    ~CommaLocale() {
        std::locale::global(previousCpp_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    bool realLocale() const { return realLocale_; }

private:
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::locale previousCpp_;
    std::string previousC_ = "C";
    bool realLocale_ = false;
};
