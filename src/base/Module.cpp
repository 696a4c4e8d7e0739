/*
 * Resetting assigns into the one static object, so references from mod() stay valid.
 */
#include "base/Module.h"

namespace orv {

namespace {
Module& instance() {
    static Module module;
    return module;
}
} // namespace

Module& mod() {
    return instance();
}

void resetModule() {
    instance() = Module();
}

} // namespace orv
