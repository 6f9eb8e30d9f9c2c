#pragma once

// Times a program's paints on an X display as a user sees them: from the
// X server's own damage reports over the whole screen (the DAMAGE
// extension, reporting every painted rectangle), so the display must hold
// nothing else. The extension's few requests are sent through libxcb's
// generic request call, as its generated bindings do, so no development
// package of the extension is needed.
#include <QElapsedTimer>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include <poll.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace bench {

class XPaintClock
{
public:
    // Connects to `display` (e.g. ":7"); ok() says whether the extension is there.
    explicit XPaintClock(const char *display)
    {
        connection_ = xcb_connect(display, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(connection_, &extension());
        if (!damage || !damage->present)
            return;
        firstEvent_ = damage->first_event;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // The client says which version it speaks before anything else.
        struct
        {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint32_t clientMajor, clientMinor;
        } version{0, 0, 0, 1, 1};
        const unsigned sequence = send(0, &version, sizeof version, false);
        xcb_generic_error_t *error = nullptr;
        free(xcb_wait_for_reply(connection_, sequence, &error));
        if (error) {
            free(error);
            return;
        }
        // Maps of top-level windows, to know when the program's first shows.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        damage_ = xcb_generate_id(connection_);
        struct
        {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint32_t damage, drawable;
            std::uint8_t level, pad[3];
        } create{0, 0, 0, damage_, root_, 0 /* raw rectangles */, {}};
        send(1, &create, sizeof create, true);
        xcb_flush(connection_);
        ok_ = true;
    }
    ~XPaintClock() { xcb_disconnect(connection_); }
    XPaintClock(const XPaintClock &) = delete;
    XPaintClock &operator=(const XPaintClock &) = delete;

    bool ok() const { return ok_; }

    // Forgets what was reported so far (the last program's closing paints).
    void drain()
    {
        syncWithServer();
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
            free(event);
    }

    // Milliseconds on `clock` of the last paint after a window was first
    // mapped, once the screen has stayed quiet for `quietMs`; nothing when
    // no window was mapped or painted within `timeoutMs`.
    std::optional<double> lastPaint(const QElapsedTimer &clock, int quietMs, int timeoutMs)
    {
        std::optional<double> mapped, last;
        const int fd = xcb_get_file_descriptor(connection_);
        for (;;) {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            if (now > timeoutMs || (last && now - *last > quietMs))
                break;
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
                const double at = double(clock.nsecsElapsed()) / 1e6;
                const int type = event->response_type & 0x7f;
                if (type == XCB_MAP_NOTIFY && !mapped)
                    mapped = at;
                else if (type == firstEvent_ && mapped)
                    last = at;
                free(event);
            }
            if (xcb_connection_has_error(connection_))
                return std::nullopt;
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, 10);
        }
        return last;
    }

private:
    static xcb_extension_t &extension()
    {
        static xcb_extension_t damage{"DAMAGE", 0};
        return damage;
    }

    // Sends request `opcode` of the extension; xcb fills in the opcodes and
    // the length. Returns its sequence number.
    unsigned send(std::uint8_t opcode, void *request, std::size_t size, bool noReply)
    {
        const xcb_protocol_request_t kind{1, &extension(), opcode, std::uint8_t(noReply)};
        iovec parts[3];
        parts[2].iov_base = request;
        parts[2].iov_len = size;
        return xcb_send_request(connection_, noReply ? 0 : XCB_REQUEST_CHECKED, parts + 2, &kind);
    }

    void syncWithServer()
    {
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint32_t damage_ = 0;
    int firstEvent_ = -1;
    bool ok_ = false;
};

} // namespace bench
