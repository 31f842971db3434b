/*
 * Packs a run into one binary file and unpacks it again. Writing appends each record as it
 * happens, through a single function that remembers the first error. Reading loads the whole file,
 * checks the opening text and the JSON line, then walks the tagged records and hangs each on the
 * latest frame. Both sides must agree on field order and sizes, so a change to one needs the same
 * change in the other.
 */
#include "RunTape.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace app {
namespace {

// The array's size counts the closing zero byte, so users take one off: 13 bytes are written and
// compared.
constexpr char kMagic[] = "TARMAQ-RUN 1\n";

// Reads the records after the start line, one at a time, bounds-checked.
class Cursor {
public:
    // Keeps a reference, so the string must outlive the cursor.
    Cursor(const std::string& bytes, size_t at) : bytes_(bytes), at_(at) {}
    bool AtEnd() const { return at_ >= bytes_.size(); }
    template <class T>
    bool Get(T& out) {
        // The subtraction can't wrap, since `at_` moves only after this test and so never passes
        // the end. With 3 bytes left a float is refused and the position stays.
        if (bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&out, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    size_t at() const { return at_; }

private:
    const std::string& bytes_;
    size_t at_;
};

}  // namespace

bool SameInput(const platform::DrivingInput& a, const platform::DrivingInput& b) {
    return a.throttle == b.throttle && a.brake == b.brake && a.steer == b.steer && a.handbrake == b.handbrake &&
           a.nitro == b.nitro && a.horn == b.horn && a.cameraNext == b.cameraNext && a.pause == b.pause &&
           a.reset == b.reset;
}

bool Storable(const SDL_Event& e) {
    return e.type != SDL_DROPFILE && e.type != SDL_DROPTEXT && e.type != SDL_SYSWMEVENT && e.type < SDL_USEREVENT;
}

std::optional<Tape> Tape::Read(const std::string& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be opened: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t magic = sizeof(kMagic) - 1;
    // A file shorter than the opening text compares as different, so an empty one is turned away
    // here too.
    if (bytes.compare(0, magic, kMagic) != 0) {
        problem = "is not a recorded run (it does not start with \"TARMAQ-RUN 1\")";
        return std::nullopt;
    }
    const size_t eol = bytes.find('\n', magic);
    if (eol == std::string::npos) {
        problem = "ends inside its start line";
        return std::nullopt;
    }
    Tape tape;
    // With exceptions off, bad JSON gives a discarded value, which the object test below refuses.
    tape.start = nlohmann::json::parse(bytes.begin() + static_cast<long>(magic), bytes.begin() + static_cast<long>(eol),
                                       nullptr, false);
    if (!tape.start.is_object()) {
        problem = "has a start line that is not a JSON object";
        return std::nullopt;
    }
    Cursor c(bytes, eol + 1);
    while (!c.AtEnd()) {
        const size_t at = c.at();
        char tag = 0;
        // Can't fail, as the loop found at least one byte left.
        c.Get(tag);
        bool ok = true;
        if (tag == 'F') {
            TapeFrame f;
            int32_t w = 0, h = 0;
            ok = c.Get(f.dt) && c.Get(w) && c.Get(h);
            f.width = w;
            f.height = h;
            tape.frames.push_back(std::move(f));
        } else if (tape.frames.empty()) {
            // The other records belong to a frame, so one before the first 'F' has nowhere to go.
            ok = false;
        } else if (tag == 'E') {
            SDL_Event e;
            ok = c.Get(e);
            if (ok) tape.frames.back().events.push_back(e);
        } else if (tag == 'D') {
            platform::DrivingInput d;
            ok = c.Get(d);
            if (ok) tape.frames.back().input = d;
        } else if (tag == 'L') {
            tape.frames.back().sceneReady = true;
        } else if (tag == 'H') {
            TapeCheck k;
            // Field by field in the order Check writes them, 24 bytes after the tag.
            ok = c.Get(k.second) && c.Get(k.x) && c.Get(k.y) && c.Get(k.z) && c.Get(k.hash);
            if (ok) tape.frames.back().check = k;
        } else {
            ok = false;
        }
        if (!ok) {
            problem = "is damaged at byte " + std::to_string(at) + " (a record cut short or of no known kind)";
            return std::nullopt;
        }
    }
    return tape;
}

bool TapeWriter::Open(const std::string& path, const nlohmann::json& start, std::string& problem) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        problem = "cannot be written: " + std::string(std::strerror(errno));
        return false;
    }
    const std::string line = start.dump();
    Put(kMagic, sizeof(kMagic) - 1);
    Put(line.data(), line.size());
    Put("\n", 1);
    // On failure the comma expression copies the reason out and yields false.
    return problem_.empty() || ((problem = problem_), false);
}

void TapeWriter::Put(const void* bytes, size_t n) {
    // After one failed write nothing more is written, so the file holds no records from beyond a
    // gap.
    if (!file_ || !problem_.empty()) return;
    if (std::fwrite(bytes, 1, n, file_) != n) problem_ = std::strerror(errno);
}

void TapeWriter::Frame(float dt, int width, int height) {
    const int32_t w = width, h = height;
    Put("F", 1);
    Put(&dt, sizeof dt);
    Put(&w, sizeof w);
    Put(&h, sizeof h);
}

void TapeWriter::Event(const SDL_Event& e) {
    Put("E", 1);
    Put(&e, sizeof e);
}

void TapeWriter::Input(const platform::DrivingInput& in) {
    Put("D", 1);
    Put(&in, sizeof in);
}

void TapeWriter::SceneReady() { Put("L", 1); }

void TapeWriter::Check(const TapeCheck& c) {
    Put("H", 1);
    Put(&c.second, sizeof c.second);
    Put(&c.x, sizeof c.x);
    Put(&c.y, sizeof c.y);
    Put(&c.z, sizeof c.z);
    Put(&c.hash, sizeof c.hash);
}

bool TapeWriter::Close(std::string& problem) {
    if (!file_) return problem_.empty();
    // Buffered bytes may fail only when flushed, so a full disk can show up first here. The file
    // is closed even then, and clearing the pointer keeps the destructor from closing it again.
    if (std::fflush(file_) != 0 && problem_.empty()) problem_ = std::strerror(errno);
    if (std::fclose(file_) != 0 && problem_.empty()) problem_ = std::strerror(errno);
    file_ = nullptr;
    problem = problem_;
    return problem_.empty();
}

TapeWriter::~TapeWriter() {
    if (file_) std::fclose(file_);
}

}  // namespace app
