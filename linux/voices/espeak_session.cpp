#include "espeak_session.h"

#include <espeak-ng/espeak_ng.h>

#include "espeak_status.h"
#include "linux/messages/messages.h"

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
        throw StatusError(ENS_NOT_SUPPORTED, messages::EspeakStartedTwice());
    }
    startedOnce = true;

    espeak_ng_InitializePath(dataDirectory.empty() ? nullptr : dataDirectory.c_str());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS started = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (started != ENS_OK) {
        const std::string path = DataPath();
        espeak_ng_Terminate();
        throw StatusError(started, messages::EspeakDataUnreadable(path, StatusText(started)));
    }

    // We play the sound ourselves, so that every failure of the output is seen.
    const espeak_ng_STATUS opened =
        espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (opened != ENS_OK) {
        espeak_ng_Terminate();
        throw StatusError(opened, messages::EspeakNotStarted(StatusText(opened)));
    }
    sampleRate_ = espeak_ng_GetSampleRate();
}

EspeakSession::~EspeakSession() {
    espeak_ng_Terminate();
}

}  // namespace orvalis::linux_app
