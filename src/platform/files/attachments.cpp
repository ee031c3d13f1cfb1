#include "platform/files/attachments.h"

#include "platform/files/engine_files.h"
#include "platform/files/settings_file.h"
#include "text/letras_utf8.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <utility>

namespace fs = std::filesystem;

namespace quorvel {
namespace {

constexpr std::size_t LARGEST_SETTING = 250;

bool regular(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

/// A file of a set: what a link in its place points to belongs to nobody's voucher.
bool stored(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::symlink_status(path, ec));
}

/// Names of what a folder holds; none when it cannot be read.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
        names.push_back(entry->path().filename().string());
    return names;
}

/// The target is replaced at once by the whole file or, on a full disk, stays what it was.
bool copy_over(const fs::path& from, const fs::path& to) {
    std::error_code ec, ignored;
    if (engine_file(from) || engine_file(to)) return false;
    if (fs::equivalent(from, to, ec)) return true; // copied onto itself it would be lost
    const fs::file_status there = fs::symlink_status(to, ec);
    if (fs::exists(there) && !fs::is_regular_file(there)) // a device or a link is written through
        return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
    // short, since the name itself may fill 255 bytes; nobody else's, who may be copying to this folder as
    // well
    std::string name = (to.parent_path() / ".copia-XXXXXX").string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    const fs::path fresh = name;
    if (fs::copy_file(from, fresh, fs::copy_options::overwrite_existing, ec) && !ec)
        fs::rename(fresh, to, ec);
    if (!ec) return true;
    fs::remove(fresh, ignored);
    return false;
}

bool same_contents(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (engine_file(a) || engine_file(b)) return false;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    return x && y && std::equal(std::istreambuf_iterator<char>(x), {}, std::istreambuf_iterator<char>(y), {});
}

/// "dbname" of a list of words "host=… dbname='…'", or the path of "postgresql://user:word@host/base?…".
std::optional<std::string> server_database(std::string_view name) {
    if (const std::size_t scheme = name.find("://"); scheme != std::string_view::npos) {
        std::string_view rest = name.substr(scheme + 3);
        rest = rest.substr(0, rest.find('?'));
        const std::size_t slash = rest.rfind('/');
        return std::string(slash == std::string_view::npos ? "" : rest.substr(slash + 1));
    }
    const std::size_t at = name.find("dbname=");
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = name.substr(at + 7);
    if (rest.starts_with('\'')) {
        rest.remove_prefix(1);
        return std::string(rest.substr(0, rest.find('\'')));
    }
    return std::string(rest.substr(0, rest.find(' ')));
}

} // namespace

fs::path attachment_base(std::string_view setting, const fs::path& program_folder) {
    std::string value = recortar(primeros(setting, LARGEST_SETTING));
    std::replace(value.begin(), value.end(), '\\', '/');
    if (value.size() > 1 && value.ends_with('/')) value.pop_back();
    return value.empty() ? program_folder : program_folder / value;
}

fs::path attachment_base(const fs::path& program_folder) {
    return attachment_base(SettingsFile(program_folder).get("nivo", "base"), program_folder);
}

std::string attachment_database(std::string_view session_name) {
    std::string name;
    if (auto base = server_database(session_name)) {
        name = *std::move(base);
    } else {
        const std::size_t query =
            session_name.starts_with("sqlite:") ? session_name.find('?') : std::string_view::npos;
        session_name = session_name.substr(0, query);
        const std::size_t at = session_name.find_last_of("\\/");
        name = session_name.substr(at == std::string_view::npos ? 0 : at + 1);
        if (name.starts_with("sqlite:")) name.erase(0, 7);
    }
    name = reemplazar(mayusculas(name), ".MDB", "");
    return bare_name(name) ? name : "BASE";
}

bool bare_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           normalizar(name).find("\uFFFD") == std::string::npos; // bytes that no database stores as text
}

bool attachment_set(std::string_view name) {
    return !name.empty() && name.size() <= 18 &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

fs::path Attachments::folder(const std::string& set) const {
    return attachment_set(set) ? root_ / database_ / set : fs::path();
}

fs::path Attachments::file(const std::string& set, const std::string& name) const {
    const fs::path f = folder(set);
    return f.empty() || !bare_name(name) ? fs::path() : f / name;
}

std::optional<std::string> Attachments::add(const std::string& set, const fs::path& source) const {
    const std::string name = source.filename().string();
    const fs::path target = file(set, name);
    std::error_code ec;
    const auto put = [&] {
        if (target.empty() || !regular(source)) return false;
        fs::create_directories(target.parent_path(), ec);
        if (ec) return false;
        if (fs::is_symlink(target, ec)) fs::remove(target, ec); // never written through: it may lead anywhere
        return copy_over(source, target);
    };
    if (put()) return name;
    fs::remove(folder(set), ec); // only when it is empty
    return std::nullopt;
}

bool Attachments::would_replace(const std::string& set, const fs::path& source) const {
    const fs::path target = file(set, source.filename().string());
    return stored(target) && !same_contents(source, target);
}

bool Attachments::remove(const std::string& set, const std::string& name) const {
    const fs::path target = file(set, name);
    std::error_code ec;
    if (!stored(target) || !fs::remove(target, ec) || ec) return false;
    fs::remove(target.parent_path(), ec); // only when it is empty
    return true;
}

std::optional<fs::path> Attachments::find(const std::string& set, const std::string& name) const {
    const fs::path current = file(set, name);
    if (current.empty()) return std::nullopt;
    if (stored(current)) return current;
    const fs::path older = root_ / set / name;
    return stored(older) ? std::optional(older) : std::nullopt;
}

bool Attachments::save_copy(const std::string& set, const std::string& name, const fs::path& target) const {
    const auto source = find(set, name);
    return source && copy_over(*source, target);
}

bool Attachments::copy_set(const std::string& from, const std::string& to,
                           const std::vector<std::string>& names) const {
    const fs::path target = folder(to);
    if (!make(to)) return false;
    for (const std::string& name : names) {
        const auto source = find(from, name);
        if (!source || copy_over(*source, target / name)) continue;
        std::error_code ignored;
        fs::remove_all(target, ignored); // a folder of our own making
        return false;
    }
    return true;
}

bool Attachments::make(const std::string& set) const {
    const fs::path target = folder(set);
    std::error_code ec;
    if (target.empty()) return false;
    fs::create_directories(target.parent_path(), ec);
    return fs::create_directory(target, ec) && !ec;
}

std::optional<std::string> Attachments::claim(const std::string& set) const {
    for (std::string free = first_free(set), last; free != last; last = std::exchange(free, first_free(free)))
        if (make(free)) return free;
    return std::nullopt;
}

std::string Attachments::first_free(const std::string& set) const {
    if (!attachment_set(set)) return set;
    std::uint64_t n = 0;
    std::from_chars(set.data(), set.data() + set.size(), n);
    std::error_code ec;
    while (fs::exists(folder(std::to_string(n)), ec)) ++n;
    return std::to_string(n);
}

std::vector<AttachedFile> Attachments::files() const {
    std::vector<AttachedFile> all;
    for (const std::string& set : names_in(home()))
        for (const std::string& name : names_in(folder(set)))
            if (stored(file(set, name))) all.push_back({set, name});
    return all;
}

} // namespace quorvel
