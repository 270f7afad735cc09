#include "speechd_connection.h"

#include <libspeechd.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "speech/speech.h"
#include "speechd_socket.h"

namespace orvalis::linux_app {
namespace {

// The ends of messages as the library's event thread reports them, for every
// connection of the process: its callbacks carry no pointer of ours, only the
// service's ids of the client and the message. An end may come before the
// call that sent the message has returned its id.
class MessageEnds {
  public:
    void Note(std::size_t message, std::size_t client, SPDNotificationType type) {
        const std::lock_guard lock(mutex_);
        ends_[{client, message}] = type;
        changed_.notify_all();
    }

    // Waits for the end of `message` until `deadline`, looking every tenth of
    // a second whether `givenUp` holds.
    std::optional<SPDNotificationType> Await(std::size_t client, std::size_t message,
                                             Deadline deadline,
                                             const std::function<bool()>& givenUp) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (const auto end = ends_.find({client, message}); end != ends_.end()) {
                const SPDNotificationType type = end->second;
                ends_.erase(end);
                return type;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline || givenUp()) return std::nullopt;
            changed_.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(100)));
        }
    }

    void Forget(std::size_t client) {
        const std::lock_guard lock(mutex_);
        std::erase_if(ends_, [client](const auto& end) { return end.first.first == client; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::pair<std::size_t, std::size_t>, SPDNotificationType> ends_;
};

MessageEnds& Ends() {
    static MessageEnds ends;
    return ends;
}

void OnMessageEnd(std::size_t message, std::size_t client, SPDNotificationType type) {
    Ends().Note(message, client, type);
}

// The library waits for the service's every answer without a time limit, so
// each call that waits runs on a thread of its own and the clock waits for it
// only until `deadline`. A call left behind ends when its connection is shut
// down, or when the service answers at last; it then frees what it made.
template <typename Result>
std::optional<Result> CallBefore(Deadline deadline, std::function<Result()> call) {
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
    };
    const auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, call = std::move(call)] {
        Result result = call();
        const std::lock_guard lock(outcome->mutex);
        outcome->result = std::move(result);
        outcome->done.notify_all();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    outcome->done.wait_until(lock, deadline, [&] { return outcome->result.has_value(); });
    return std::move(outcome->result);
}

AutomationError Unreachable(const std::string& why) {
    return AutomationError(ECONNREFUSED,
                           "La synthèse vocale speech-dispatcher est injoignable (" + why + ").",
                           "speech-dispatcher");
}

AutomationError Unanswered() {
    return AutomationError(ETIMEDOUT, "La synthèse vocale speech-dispatcher ne répond pas.",
                           "speech-dispatcher");
}

// A voice list is one line a voice, "249-name\tlanguage\tvariant\r\n"; the
// language is "fr", "fr-FR", "fr-BE", ... for a French voice.
bool HasFrenchVoice(std::string_view reply) {
    for (std::size_t start = 0; start < reply.size();) {
        const std::size_t end = std::min(reply.find('\n', start), reply.size());
        const std::string_view line = reply.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const std::string_view language = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        if (language.starts_with("fr") &&
            (language.size() == 2 || language[2] == '-' || language[2] == '_')) {
            return true;
        }
    }
    return false;
}

}  // namespace

struct SpeechdConnection::Handle {
    explicit Handle(SPDConnection* opened) : spd(opened), watch(dup(opened->socket)) {}
    ~Handle() {
        Ends().Forget(clientId);
        if (watch >= 0) close(watch);
        spd_close(spd);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    SPDConnection* const spd;
    // The same socket, watched for the service hanging up (the library's own
    // descriptor is closed by its event thread when that happens), and the
    // service's address for a connection of our own.
    const int watch;
    std::size_t clientId = 0;
};

std::unique_ptr<SpeechdConnection> SpeechdConnection::Open(Deadline deadline) {
    struct Opened {
        std::shared_ptr<Handle> handle;
        std::string error;
    };
    std::optional<Opened> opened = CallBefore<Opened>(deadline, [] {
        char* error = nullptr;
        // The usual address, and the service started if it is not running.
        SPDConnection* spd =
            spd_open2("orvalis", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        if (spd == nullptr) {
            Opened failed{nullptr, error != nullptr ? error : "no connection"};
            std::free(error);
            return failed;
        }
        auto handle = std::make_shared<Handle>(spd);
        spd->callback_end = OnMessageEnd;
        spd->callback_cancel = OnMessageEnd;
        // The language alone: the synthesiser, voice, rate, pitch and volume
        // are the user's, from the service's settings (for the client
        // "orvalis" too, if the user gave it settings of its own).
        if (spd_set_notification_on(spd, SPD_END) != 0 ||
            spd_set_notification_on(spd, SPD_CANCEL) != 0 || spd_set_language(spd, "fr") != 0) {
            return Opened{nullptr, "SET SELF NOTIFICATION, LANGUAGE: refused"};
        }
        handle->clientId = static_cast<std::size_t>(spd_get_client_id(spd));
        return Opened{std::move(handle), {}};
    });
    if (!opened) throw Unanswered();
    if (!opened->handle) throw Unreachable(opened->error);
    return std::make_unique<SpeechdConnection>(std::move(opened->handle));
}

SpeechdConnection::SpeechdConnection(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}

SpeechdConnection::~SpeechdConnection() = default;

std::string SpeechdConnection::OutputModule(Deadline deadline) {
    const std::optional<std::string> module = CallBefore<std::string>(deadline, [handle = handle_] {
        char* name = spd_get_output_module(handle->spd);
        std::string module = name != nullptr ? name : "";
        std::free(name);
        return module;
    });
    if (!module) {
        CutOff();
        throw Unanswered();
    }
    return *module;
}

bool SpeechdConnection::OffersFrench(Deadline deadline) {
    const std::string module = OutputModule(deadline);
    try {
        // The list over a connection of our own, set to the same module:
        // the library would read its half megabyte a byte at a time.
        SpeechdSocket own(handle_->watch, deadline);
        const std::string set = own.Ask("SET SELF OUTPUT_MODULE " + module, deadline);
        return set.starts_with('2') && HasFrenchVoice(own.Ask("LIST SYNTHESIS_VOICES", deadline));
    } catch (const std::system_error& error) {
        if (error.code() != std::errc::timed_out) throw Unreachable(error.code().message());
        // As after any call the service did not answer in time.
        CutOff();
        throw Unanswered();
    }
}

MessageEnd SpeechdConnection::Say(const std::string& utf8, Deadline deadline) {
    // Notification: see speechd_engine.cpp for why.
    const std::optional<int> message = CallBefore<int>(deadline, [handle = handle_, utf8] {
        return spd_say(handle->spd, SPD_NOTIFICATION, utf8.c_str());
    });
    if (!message) {
        CutOff();
        return MessageEnd::TimedOut;
    }
    if (*message < 0) return HungUp() ? MessageEnd::Lost : MessageEnd::Refused;
    const std::optional<SPDNotificationType> end =
        Ends().Await(handle_->clientId, static_cast<std::size_t>(*message), deadline,
                     [this] { return HungUp(); });
    if (end) return *end == SPD_EVENT_END ? MessageEnd::Said : MessageEnd::Cancelled;
    if (HungUp()) return MessageEnd::Lost;
    CutOff();
    return MessageEnd::TimedOut;
}

void SpeechdConnection::CutOff() const {
    shutdown(handle_->watch, SHUT_RDWR);
}

bool SpeechdConnection::HungUp() const {
    pollfd watched{.fd = handle_->watch, .events = POLLRDHUP, .revents = 0};
    return poll(&watched, 1, 0) > 0 &&
           (watched.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace orvalis::linux_app
