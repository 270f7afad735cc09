#include "speechd_engine.h"

#include <cerrno>
#include <chrono>
#include <string>

#include "speech/utf8.h"
#include "speechd_connection.h"

namespace orvalis::linux_app {
namespace {

// How long a text may wait for its end: a queue of other programs' speech
// ahead of it, then its own length, read slowly.
constexpr auto QueueAllowance = std::chrono::seconds(30);
constexpr auto PerCharacter = std::chrono::milliseconds(200);

AutomationError ServiceError(int code, const std::string& what) {
    return AutomationError(code, "La synthèse vocale speech-dispatcher " + what + ".",
                           "speech-dispatcher");
}

}  // namespace

// The clock speaks at the service's "notification" priority, the lowest but
// one. Of the five, "important" cuts off whatever is being said; "message"
// cancels "text" messages, and "text" cancels other "text" messages, and a
// screen reader speaks at one of these two (Orca at "message", those that
// keep the service's default at "text"): either would cut the screen reader
// off in the middle of a sentence. A "notification" cuts off nothing but
// another notification; it is cancelled, at once, when anything else is being
// said or waits, and when anything else comes while it is said. So the screen
// reader always has the floor, and an announcement that meets it is dropped,
// not postponed: the service reports the cancellation and the call returns.
// ("progress" would also wait its turn, but the last of a series of them is
// said as a "message", which cancels a screen reader's "text".)
SpeechdEngine::SpeechdEngine() {
    const Deadline deadline = std::chrono::steady_clock::now() + QueueAllowance;
    auto connection = SpeechdConnection::Open(deadline);
    // A French text read by a voice of another language would not be French.
    if (!connection->OffersFrench(deadline)) {
        throw ServiceError(ENOENT, "n'a aucune voix française (module de sortie « " +
                                       connection->OutputModule(deadline) + " »)");
    }
    connection_ = std::move(connection);
}

SpeechdEngine::~SpeechdEngine() = default;

void SpeechdEngine::Speak(const std::u16string& text) {
    // An empty message would only be refused.
    if (text.empty()) return;
    const std::string utf8 = EncodeUtf8(text);
    const auto allowed = QueueAllowance + PerCharacter * text.size();
    const Deadline deadline = std::chrono::steady_clock::now() + allowed;
    for (bool again = false;; again = true) {
        // After an error the next text connects afresh.
        if (!connection_) connection_ = SpeechdConnection::Open(deadline);
        const MessageEnd end = connection_->Say(utf8, deadline);
        if (end == MessageEnd::Said || end == MessageEnd::Cancelled) return;
        connection_.reset();
        switch (end) {
            case MessageEnd::Lost:
                // A service restarted, or started again by the library: the
                // text is said again from its start.
                if (!again) continue;
                throw ServiceError(ECONNRESET,
                                   "a cessé de fonctionner pendant la synthèse vocale, deux fois "
                                   "(connexion perdue)");
            case MessageEnd::TimedOut:
                throw ServiceError(
                    ETIMEDOUT,
                    "n'a pas signalé la fin du texte en " +
                        std::to_string(
                            std::chrono::duration_cast<std::chrono::seconds>(allowed).count()) +
                        " s");
            default:
                throw ServiceError(EIO, "a refusé le texte");
        }
    }
}

}  // namespace orvalis::linux_app
