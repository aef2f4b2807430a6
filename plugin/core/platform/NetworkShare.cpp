// SMB shares through GIO. Kernel mounts come from the mount table (g_unix_mounts_get), GVfs mounts
// from the volume monitor; mounting goes through GVfs, whose smb backend talks to the server and
// whose FUSE bridge (gvfsd-fuse) gives the share a local folder that plain file calls can write.
// Every wait is bounded by the caller's timeout and runs on a private main context, so a dead
// server or a missing GVfs never blocks the plug-in, and no event of the host's main loop runs
// inside a command.
#include "core/platform/NetworkShare.h"

#include <gio/gio.h>
#include <gio/gunixmounts.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr int kDefaultSmbPort = 445;

std::string TakeString(char* s)
{
    std::string out = s ? s : "";
    g_free(s);
    return out;
}

// "1".."65535" (leading zeros refused, so a port has one spelling); 0 otherwise.
int ParsePort(const std::string& text)
{
    if (text.empty() || text.size() > 5 || text[0] == '0') return 0;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        port = port * 10 + (c - '0');
    }
    return port <= 65535 ? port : 0;
}

std::string StripTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string FormatSource(const std::string& user, const std::string& server, int port, const std::string& path)
{
    std::string out = "//";
    if (!user.empty()) out += user + "@";
    out += server;
    if (port != 0 && port != kDefaultSmbPort) out += ":" + std::to_string(port);
    return out + "/" + path;
}

}  // namespace

bool ParseShareSource(const std::string& source, ShareSource* parts)
{
    if (source.compare(0, 2, "//") != 0) return false;
    std::string rest = source.substr(2);
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return false;
    const std::string authority = rest.substr(0, slash);
    ShareSource p;
    p.share = rest.substr(slash + 1);
    if (p.share.empty() || p.share.find('/') != std::string::npos) return false;

    // The user may itself hold "@" (an e-mail style login); the server never does.
    const size_t at = authority.rfind('@');
    std::string hostPort = authority;
    if (at != std::string::npos) {
        p.user = authority.substr(0, at);
        if (p.user.empty()) return false;
        hostPort = authority.substr(at + 1);
    }
    const size_t colon = hostPort.find(':');
    p.server = hostPort.substr(0, colon);
    if (p.server.empty()) return false;
    if (colon != std::string::npos) {
        p.port = ParsePort(hostPort.substr(colon + 1));
        if (p.port == 0) return false;
        if (p.port == kDefaultSmbPort) p.port = 0;
    }
    if (parts) *parts = p;
    return true;
}

std::string FormatShareSource(const ShareSource& parts)
{
    return FormatSource(parts.user, parts.server, parts.port, parts.share);
}

bool ShareSourceFromSmbUri(const std::string& uri, std::string* source)
{
    GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!parsed) return false;
    const char* scheme = g_uri_get_scheme(parsed);
    const char* host = g_uri_get_host(parsed);
    const char* user = g_uri_get_userinfo(parsed);
    std::string path = g_uri_get_path(parsed);
    const int port = g_uri_get_port(parsed);
    bool ok = scheme && g_ascii_strcasecmp(scheme, "smb") == 0 && host && *host;
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    while (!path.empty() && path.back() == '/') path.pop_back();
    ok = ok && !path.empty();
    if (ok && source) *source = FormatSource(user ? user : "", host, port > 0 ? port : 0, path);
    g_uri_unref(parsed);
    return ok;
}

bool ShareSourceFromKernelMount(const std::string& fsType, const std::string& device, const std::string& options,
                                std::string* source)
{
    if (fsType != "cifs" && fsType != "smb3") return false;
    if (device.compare(0, 2, "//") != 0) return false;
    const std::string rest = StripTrailingSlashes(device.substr(2));
    const size_t slash = rest.find('/');
    if (slash == 0 || slash == std::string::npos || slash + 1 == rest.size()) return false;

    std::string user;
    int port = 0;
    size_t start = 0;
    while (start <= options.size()) {
        size_t end = options.find(',', start);
        if (end == std::string::npos) end = options.size();
        const std::string option = options.substr(start, end - start);
        if (option.compare(0, 9, "username=") == 0) user = option.substr(9);
        else if (option.compare(0, 5, "user=") == 0) user = option.substr(5);
        else if (option.compare(0, 5, "port=") == 0) port = ParsePort(option.substr(5));
        start = end + 1;
    }
    if (source) *source = FormatSource(user, rest.substr(0, slash), port, rest.substr(slash + 1));
    return true;
}

std::vector<MountedShare> ListMountedShares()
{
    std::vector<MountedShare> shares;

    GList* mounts = g_unix_mounts_get(nullptr);
    for (GList* m = mounts; m; m = m->next) {
        auto* entry = static_cast<GUnixMountEntry*>(m->data);
        const char* options = g_unix_mount_get_options(entry);
        MountedShare share;
        if (ShareSourceFromKernelMount(g_unix_mount_get_fs_type(entry), g_unix_mount_get_device_path(entry),
                                       options ? options : "", &share.source)) {
            share.mountPoint = StripTrailingSlashes(g_unix_mount_get_mount_path(entry));
            shares.push_back(share);
        }
    }
    g_list_free_full(mounts, reinterpret_cast<GDestroyNotify>(g_unix_mount_free));

    // GVfs mounts: without a session bus the monitor simply has none.
    GVolumeMonitor* monitor = g_volume_monitor_get();
    GList* gvfsMounts = g_volume_monitor_get_mounts(monitor);
    for (GList* m = gvfsMounts; m; m = m->next) {
        GFile* root = g_mount_get_root(G_MOUNT(m->data));
        MountedShare share;
        if (ShareSourceFromSmbUri(TakeString(g_file_get_uri(root)), &share.source)) {
            // Only a share with a local folder is of use to code that writes with file calls.
            share.mountPoint = StripTrailingSlashes(TakeString(g_file_get_path(root)));
            if (!share.mountPoint.empty()) shares.push_back(share);
        }
        g_object_unref(root);
    }
    g_list_free_full(gvfsMounts, g_object_unref);
    g_object_unref(monitor);
    return shares;
}

namespace {

// One asynchronous GIO call, finished on the private context. The callback holds its own
// reference, so a call abandoned at the deadline finishes harmlessly if it ever answers.
struct PendingCall {
    bool done = false;
    GAsyncResult* result = nullptr;
    PendingCall() = default;
    PendingCall(const PendingCall&) = delete;
    PendingCall& operator=(const PendingCall&) = delete;
    ~PendingCall()
    {
        if (result) g_object_unref(result);
    }
};

void FinishPendingCall(GObject*, GAsyncResult* result, gpointer data)
{
    auto* holder = static_cast<std::shared_ptr<PendingCall>*>(data);
    (*holder)->done = true;
    (*holder)->result = G_ASYNC_RESULT(g_object_ref(result));
    delete holder;
}

gboolean WakeUp(gpointer)
{
    return G_SOURCE_REMOVE;
}

// Iterates `context` until `call` is done or the monotonic clock passes `deadline` (µs).
void WaitFor(GMainContext* context, const PendingCall& call, gint64 deadline)
{
    while (!call.done) {
        const gint64 left = deadline - g_get_monotonic_time();
        if (left <= 0) return;
        // A timer on the same context wakes the blocking iteration at the deadline.
        GSource* timer = g_timeout_source_new(static_cast<guint>(left / 1000 + 1));
        g_source_set_callback(timer, WakeUp, nullptr, nullptr);
        g_source_attach(timer, context);
        g_main_context_iteration(context, TRUE);
        g_source_destroy(timer);
        g_source_unref(timer);
    }
}

// What the mount operation answers when the server asks for credentials: the user of the
// source, a guest login when the server offers one, never a person's input or a stored password.
struct Credentials {
    std::string user;
    int asked = 0;
    bool refused = false;
};

void AnswerPassword(GMountOperation* operation, gchar*, gchar*, gchar*, GAskPasswordFlags flags, gpointer data)
{
    auto* credentials = static_cast<Credentials*>(data);
    // A second question means the first answer did not get in; there is nothing else to try.
    if (++credentials->asked > 1) {
        credentials->refused = true;
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    if (!credentials->user.empty() && (flags & G_ASK_PASSWORD_NEED_USERNAME))
        g_mount_operation_set_username(operation, credentials->user.c_str());
    // GVfs offers an anonymous login only for a source without a user, but honours the answer
    // either way: the SMB client then falls back to a guest session, which a print server's
    // guest share accepts and any other server refuses (and asks again, answered below).
    g_mount_operation_set_anonymous(operation, TRUE);
    g_mount_operation_set_password(operation, "");
    g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

void RefuseQuestion(GMountOperation* operation, gchar*, GStrv, gpointer)
{
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
}

std::shared_ptr<PendingCall>* NewHolder(const std::shared_ptr<PendingCall>& call)
{
    return new std::shared_ptr<PendingCall>(call);
}

bool GvfsHandlesSmb(std::string* reason)
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        *reason = std::string("no D-Bus session bus for GVfs (") + (error ? error->message : "unknown") + ")";
        g_clear_error(&error);
        return false;
    }
    g_object_unref(bus);
    const gchar* const* schemes = g_vfs_get_supported_uri_schemes(g_vfs_get_default());
    for (; schemes && *schemes; ++schemes)
        if (std::strcmp(*schemes, "smb") == 0) return true;
    *reason = "GIO has no smb support here (GVfs with its smb backend is not installed or not running)";
    return false;
}

// Looks the mount up in a worker thread with GIO's blocking call: the asynchronous lookup of
// GVfs answers a mount it has seen before through the process's default main context, which does
// not run while a command waits, so it would never answer here.
void FindMountInThread(GTask* task, gpointer file, gpointer, GCancellable* cancellable)
{
    GError* error = nullptr;
    GMount* mount = g_file_find_enclosing_mount(G_FILE(file), cancellable, &error);
    if (mount) g_task_return_pointer(task, mount, g_object_unref);
    else g_task_return_error(task, error);
}

// The share's local folder, looked up on `context`; while GVfs has not yet given the mount one
// that is there (its FUSE bridge registers a moment after the first mount, and serves a new mount
// a moment after it is made), asks again until `deadline`.
bool FindLocalFolder(GFile* file, GMainContext* context, gint64 deadline, std::string* folder, std::string* reason)
{
    for (;;) {
        auto call = std::make_shared<PendingCall>();
        GCancellable* cancellable = g_cancellable_new();
        GTask* task = g_task_new(file, cancellable, FinishPendingCall, NewHolder(call));
        g_task_run_in_thread(task, FindMountInThread);
        g_object_unref(task);
        WaitFor(context, *call, deadline);
        if (!call->done) {
            g_cancellable_cancel(cancellable);
            g_object_unref(cancellable);
            *reason = "GVfs did not report the mount in time";
            return false;
        }
        g_object_unref(cancellable);
        GError* error = nullptr;
        auto* mount = static_cast<GMount*>(g_task_propagate_pointer(G_TASK(call->result), &error));
        if (!mount) {
            *reason = error ? error->message : "GVfs does not know the mount";
            g_clear_error(&error);
            return false;
        }
        GFile* root = g_mount_get_root(mount);
        *folder = StripTrailingSlashes(TakeString(g_file_get_path(root)));
        g_object_unref(root);
        g_object_unref(mount);
        // GVfs names the folder as soon as the mount exists; its FUSE bridge learns of the mount a
        // moment later, and until then the folder is not there.
        struct stat st;
        if (!folder->empty() && ::stat(folder->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;

        const gint64 pause = std::min<gint64>(100000, deadline - g_get_monotonic_time());
        if (pause <= 0) {
            *reason = folder->empty() ? "it has no local folder (GVfs's FUSE bridge, gvfsd-fuse, is not running)"
                                      : "its local folder " + *folder + " did not appear in time";
            return false;
        }
        PendingCall never;
        WaitFor(context, never, g_get_monotonic_time() + pause);
    }
}

}  // namespace

bool MountShare(const std::string& source, int timeoutSeconds, std::string* mountPoint, std::string* error)
{
    std::string reason;
    auto fail = [&](const std::string& why) {
        if (error) *error = "Cannot mount " + source + ": " + why;
        return false;
    };
    ShareSource parts;
    if (!ParseShareSource(source, &parts)) return fail("not an SMB share name of the form //user@server/share");
    if (!GvfsHandlesSmb(&reason)) return fail(reason);

    GUri* uri = g_uri_build(G_URI_FLAGS_NONE, "smb", parts.user.empty() ? nullptr : parts.user.c_str(),
                            parts.server.c_str(), parts.port != 0 ? parts.port : -1, ("/" + parts.share + "/").c_str(),
                            nullptr, nullptr);
    GFile* file = g_file_new_for_uri(TakeString(g_uri_to_string(uri)).c_str());
    g_uri_unref(uri);

    const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(timeoutSeconds > 0 ? timeoutSeconds : 0) * G_USEC_PER_SEC;
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);

    Credentials credentials;
    credentials.user = parts.user;
    GMountOperation* operation = g_mount_operation_new();
    g_signal_connect(operation, "ask-password", G_CALLBACK(AnswerPassword), &credentials);
    g_signal_connect(operation, "ask-question", G_CALLBACK(RefuseQuestion), nullptr);

    auto call = std::make_shared<PendingCall>();
    GCancellable* cancellable = g_cancellable_new();
    g_file_mount_enclosing_volume(file, G_MOUNT_MOUNT_NONE, operation, cancellable, FinishPendingCall, NewHolder(call));
    WaitFor(context, *call, deadline);
    if (!call->done) {
        reason = "no answer within " + std::to_string(timeoutSeconds) + " s";
        g_cancellable_cancel(cancellable);
        // The cancelled call answers at once; give it a moment so nothing is left pending.
        WaitFor(context, *call, g_get_monotonic_time() + G_USEC_PER_SEC / 2);
    } else {
        GError* mountError = nullptr;
        if (!g_file_mount_enclosing_volume_finish(file, call->result, &mountError) &&
            !g_error_matches(mountError, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED)) {
            reason = credentials.refused ? "the server wants a password, and none is stored or asked for"
                                         : mountError->message;
        }
        g_clear_error(&mountError);
    }
    g_object_unref(cancellable);
    // The operation must not answer for `credentials` after this function has returned.
    g_signal_handlers_disconnect_by_data(operation, &credentials);
    g_object_unref(operation);

    std::string folder;
    const bool mounted = reason.empty() && FindLocalFolder(file, context, deadline, &folder, &reason);

    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_object_unref(file);
    if (!mounted) return fail(reason);
    if (mountPoint) *mountPoint = folder;
    return true;
}

}  // namespace platform
