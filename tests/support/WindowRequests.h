#pragma once

// The requests the main window makes over the network, each as a user brings
// it about: the cover panel's picture, a club page, a club picture, a vote
// and the version check. Shared by the test that proves no hostile server
// holds the window's clicks and the bench that times those clicks.
#include <QByteArray>
#include <QList>

#include <functional>

class Form_Principal;

namespace test_support {

struct WindowRequest
{
    const char *name;
    // True for the addresses this kind of request asks for.
    std::function<bool(const QByteArray &target)> asks;
    // Brings the window where the request is made, the server answering well.
    std::function<void()> prepare;
    // The user's act that makes the window ask.
    std::function<void()> start;
    // A newer choice of the user that ends the request; empty: none.
    std::function<void()> newer;
};

// What the requests' steps are given by their caller.
struct WindowRequestHost
{
    // The window open now (the version check may restart it).
    std::function<Form_Principal &()> window;
    // Waits until nothing of the window's is on its way.
    std::function<void()> settle;
    // Selects film `row` of the library's list.
    std::function<void(int row)> select;
    // Makes the window check for a newer version.
    std::function<void()> checkVersion;
};

// Every kind of request, in the order above. The first film's cover is on
// the server, the second has none.
QList<WindowRequest> windowRequests(const WindowRequestHost &host);

} // namespace test_support
