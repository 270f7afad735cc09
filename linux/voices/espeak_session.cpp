#include "espeak_session.h"

#include <espeak-ng/espeak_ng.h>

#include "espeak_status.h"

namespace orvalis::linux_app {
namespace {

bool startedOnce = false;

}  // namespace

// Where the library has decided to look for its data, once given a path.
std::string EspeakSession::DataPath() {
    const char* path = nullptr;
    espeak_Info(&path);
    return path != nullptr ? path : "";
}

EspeakSession::EspeakSession(const std::string& dataDirectory) {
    if (startedOnce) {
        throw AutomationError(ENS_NOT_SUPPORTED,
                              "La synthèse vocale espeak-ng ne peut être démarrée qu'une fois "
                              "par programme.",
                              "espeak-ng");
    }
    startedOnce = true;

    espeak_ng_InitializePath(dataDirectory.empty() ? nullptr : dataDirectory.c_str());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS started = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (started != ENS_OK) {
        const std::string path = DataPath();
        espeak_ng_Terminate();
        throw StatusError(started,
                          "Les données de la synthèse vocale espeak-ng sont "
                          "introuvables ou illisibles dans « " +
                              path + " » (paquet espeak-ng-data)");
    }

    // We play the sound ourselves, so that every failure of the output is seen.
    const espeak_ng_STATUS opened =
        espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (opened != ENS_OK) {
        espeak_ng_Terminate();
        throw StatusError(opened, "La synthèse vocale espeak-ng n'a pas pu être démarrée");
    }
    sampleRate_ = espeak_ng_GetSampleRate();
}

EspeakSession::~EspeakSession() {
    espeak_ng_Terminate();
}

}  // namespace orvalis::linux_app
