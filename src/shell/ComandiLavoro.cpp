/*
 * Holds the program's one shared set of job operations, built empty on first use.
 */
#include "shell/ComandiLavoro.h"

ComandiLavoro& comandiLavoro() {
    static ComandiLavoro instance;
    return instance;
}
