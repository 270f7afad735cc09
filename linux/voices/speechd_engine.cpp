// A text is offered first at the "notification" priority, which cuts nothing
// off and is cancelled by any other speech. Once cancelled, whether it waited
// or was cut, a phrase of the clock is queued at "message", Orca's own
// priority: the service says those one after the other, so it waits for the
// sentence under way and the screen reader's answer to the next key waits for
// it, a phrase's length at most (Orca's CANCEL at a key cancels only its own).
// Not begun by `pause` after the first offer, it is withdrawn. A longer text
// would keep the answer waiting longer: it is offered again at
// "notification" every tenth of a second until it is said whole, or dropped
// at `pause`. (A screen reader at "text" would be cut by a "message": Orca is
// not one.)

#include "speechd_engine.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "linux/messages/messages.h"
#include "speechd_connection.h"
#include "speechd_start.h"

namespace orvalis::linux_app {
namespace {

using Clock = std::chrono::steady_clock;

// How often a long text that met other speech is offered again, and how long
// a service going away is given to be gone.
constexpr auto RetryInterval = std::chrono::milliseconds(100);

// The longest of the clock's phrases, "cinquante et une minute": about a
// second and a half of speech, what a screen reader's answer may wait for.
constexpr std::size_t QueuedUpTo = 23;

// The characters of a UTF-8 text: every byte but those that continue one.
std::size_t Characters(std::string_view utf8) {
    return static_cast<std::size_t>(std::ranges::count_if(
        utf8, [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

AutomationError Unreachable(const std::string& why) {
    return ServiceError(ECONNREFUSED, messages::ServiceUnreachable(why));
}

AutomationError Unanswered() {
    return ServiceError(ETIMEDOUT, messages::ServiceUnanswered());
}

AutomationError ErrorOf(const std::system_error& error) {
    if (error.code().value() == ETIMEDOUT) return Unanswered();
    return Unreachable(error.what());
}

// The whole answer's lines, or the error of an answer that is not "2NN".
SpeechdReply Accepted(SpeechdReply reply, std::string_view command) {
    if (reply.code / 100 != 2) {
        throw ServiceError(EIO, messages::ServiceRefused(command, reply.code, reply.lines.back()));
    }
    return reply;
}

SpeechdReply Expect(SpeechdConnection& connection, std::string_view command, Deadline deadline) {
    return Accepted(connection.Ask(command, deadline), command);
}

// A voice list is one line a voice, "name\tlanguage\tvariant"; the language is
// "fr", "fr-FR", "fr-BE", ... for a French voice.
bool HasFrenchVoice(const std::vector<std::string>& voices) {
    for (const std::string& line : voices) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string_view language =
            std::string_view(line).substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        if (language.starts_with("fr") &&
            (language.size() == 2 || language[2] == '-' || language[2] == '_')) {
            return true;
        }
    }
    return false;
}

// Runs on the voice's thread, hence getpwuid_r: getpwuid's answer is shared.
std::string UserName() {
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* user = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &user) == 0 && user != nullptr) {
        return user->pw_name;
    }
    return std::to_string(getuid());
}

}  // namespace

bool SpeechdEngine::Running(const ServiceLimits& limits) {
    try {
        SpeechdConnection probe(SpeechdAddress::Usual(), Clock::now() + limits.answer);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

SpeechdEngine::SpeechdEngine(const ServiceLimits& limits, Start start)
    : limits_(limits), start_(start) {
    Connect();
}

SpeechdEngine::~SpeechdEngine() = default;

void SpeechdEngine::Connect() {
    SpeechdAddress address;
    try {
        address = SpeechdAddress::Usual();
    } catch (const std::invalid_argument& wrong) {
        throw Unreachable(wrong.what());
    }
    // A service going away still takes connections until its last moment,
    // and hangs up on them: the next one is a service started again, or none.
    for (bool again = false;; again = true) {
        try {
            {
                const std::lock_guard lock(silenceMutex_);
                address_ = std::make_unique<SpeechdAddress>(address);
            }
            connection_ = SetUp(Open(address));
            priority_ = Priority::Notification;
            return;
        } catch (const std::system_error& error) {
            if (again || error.code().value() != ECONNRESET) throw ErrorOf(error);
            std::this_thread::sleep_for(RetryInterval);
        }
    }
}

std::unique_ptr<SpeechdConnection> SpeechdEngine::Open(const SpeechdAddress& address) const {
    try {
        return std::make_unique<SpeechdConnection>(address, Clock::now() + limits_.answer);
    } catch (const std::system_error& error) {
        const int code = error.code().value();
        const bool absent = code == ENOENT || code == ECONNREFUSED;
        if (!absent || start_ == Start::Never || address.path.empty()) throw;
        StartService(address.path, limits_.start);
        return std::make_unique<SpeechdConnection>(address, Clock::now() + limits_.answer);
    }
}

std::unique_ptr<SpeechdConnection> SpeechdEngine::SetUp(
    std::unique_ptr<SpeechdConnection> connection) {
    const auto deadline = Clock::now() + limits_.answer;
    // The name lets the user give the clock settings of its own. Only the
    // language is set: the synthesiser, voice, rate, pitch and volume are the
    // user's.
    Expect(*connection, "SET SELF CLIENT_NAME " + UserName() + ":orvalis:main", deadline);
    Expect(*connection, "SET SELF LANGUAGE fr", deadline);
    Expect(*connection, "SET SELF PRIORITY notification", deadline);
    for (const char* event : {"BEGIN", "END", "CANCEL"}) {
        Expect(*connection, std::string("SET SELF NOTIFICATION ") + event + " on", deadline);
    }
    const SpeechdReply id = Expect(*connection, "HISTORY GET CLIENT_ID", deadline);
    const std::lock_guard lock(silenceMutex_);
    clientId_ = id.lines.front();
    return connection;
}

void SpeechdEngine::Silence() {
    // Before the cancel, so that a text queued after it cancels itself.
    silenced_ = true;
    std::unique_ptr<SpeechdAddress> address;
    std::string client;
    {
        const std::lock_guard lock(silenceMutex_);
        if (!address_ || clientId_.empty()) return;
        address = std::make_unique<SpeechdAddress>(*address_);
        client = clientId_;
    }
    try {
        const auto deadline = Clock::now() + limits_.answer;
        SpeechdConnection(*address, deadline).Ask("CANCEL " + client, deadline);
    } catch (const std::system_error&) {
        // A service that does not answer is not speaking for the clock
        // either: there is nothing left to silence.
        return;
    }
}

void SpeechdEngine::RequireFrench() {
    try {
        const SpeechdReply module =
            Expect(*connection_, "GET OUTPUT_MODULE", Clock::now() + limits_.answer);
        // The service lists its voices only once the text it is saying has
        // been said (the list came 0.07 to 0.13 s after the end of a screen
        // reader's sentence, 3 s long on a busy machine): the list may wait
        // for a pause in other programs' speech, as a phrase does.
        SpeechdReply voices = Expect(*connection_, "LIST SYNTHESIS_VOICES",
                                     Clock::now() + limits_.answer + limits_.pause);
        voices.lines.pop_back();  // "OK VOICE LIST SENT"
        if (!HasFrenchVoice(voices.lines)) {
            throw ServiceError(ENOENT, messages::ServiceNoFrenchVoice(module.lines.front()));
        }
    } catch (const std::system_error& error) {
        connection_.reset();
        throw ErrorOf(error);
    }
}

void SpeechdEngine::Speak(const std::string& text) {
    // An empty message would only be refused.
    if (text.empty() || silenced_) return;
    const std::size_t characters = Characters(text);
    const auto pauseBy = Clock::now() + limits_.pause;
    Priority priority = Priority::Notification;
    for (bool reconnected = false;;) {
        try {
            // After an error the next text connects afresh.
            if (!connection_) Connect();
            const Outcome outcome = SayOnce(text, characters, priority, pauseBy);
            if (outcome != Outcome::Cancelled || priority == Priority::Message || silenced_) return;
            if (characters <= QueuedUpTo) {
                priority = Priority::Message;
            } else {
                if (Clock::now() >= pauseBy) return;
                std::this_thread::sleep_for(RetryInterval);
            }
        } catch (const std::system_error& error) {
            connection_.reset();
            if (error.code().value() != ECONNRESET) throw ErrorOf(error);
            // The service went away: one started again says it from its start.
            if (reconnected) {
                throw ServiceError(ECONNRESET, messages::ServiceLostTwice());
            }
            reconnected = true;
        } catch (const AutomationError&) {
            connection_.reset();
            throw;
        }
    }
}

SpeechdEngine::Outcome SpeechdEngine::SayOnce(const std::string& utf8, std::size_t characters,
                                              Priority priority, Clock::time_point pauseBy) {
    SpeechdConnection& connection = *connection_;
    auto deadline = Clock::now() + limits_.answer;
    if (priority != priority_) {
        Expect(connection,
               priority == Priority::Message ? "SET SELF PRIORITY message"
                                             : "SET SELF PRIORITY notification",
               deadline);
        priority_ = priority;
    }
    if (connection.Ask("SPEAK", deadline).code != 230) {
        throw ServiceError(EIO, messages::ServiceRefusedSpeak());
    }
    const SpeechdReply queued = connection.SendText(utf8, deadline);
    if (queued.code != 225) throw ServiceError(EIO, messages::ServiceRefusedText());
    const std::string& message = queued.lines.front();
    // Silenced as the text was queued: its cancel may have come first.
    if (silenced_) Expect(connection, "CANCEL SELF", deadline);
    // A "message" waits its turn behind other speech, until `pauseBy`.
    bool waiting = priority == Priority::Message;
    if (waiting) deadline = pauseBy;
    for (bool begun = false;;) {
        SpeechdEvent event;
        try {
            event = connection.NextEvent(deadline);
        } catch (const std::system_error& error) {
            if (error.code().value() != ETIMEDOUT) throw;
            if (waiting) {
                // No pause came: withdrawn, and its end awaited as any.
                waiting = false;
                deadline = Clock::now() + limits_.answer;
                Expect(connection, "CANCEL SELF", deadline);
                continue;
            }
            if (!begun) throw;
            const auto allowed = limits_.answer + limits_.perCharacter * characters;
            throw ServiceError(
                ETIMEDOUT,
                messages::ServiceNoEndIn(std::chrono::ceil<std::chrono::seconds>(allowed).count()));
        }
        if (event.message != message) continue;  // an earlier text's, cancelled
        switch (event.kind) {
            case SpeechdEvent::Begun:
                // Being said: its time follows its length.
                begun = true;
                waiting = false;
                deadline = Clock::now() + limits_.answer + limits_.perCharacter * characters;
                break;
            case SpeechdEvent::Ended:
                return Outcome::Said;
            case SpeechdEvent::Cancelled:
                return Outcome::Cancelled;
            case SpeechdEvent::Other:
                break;
        }
    }
}

}  // namespace orvalis::linux_app
