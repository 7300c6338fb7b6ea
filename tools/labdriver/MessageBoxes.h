#pragma once
// The message boxes the client shows during the walk, a file it cannot use told in each: at
// start, over a page that reads a damaged list, over a popup that draws a damaged picture. A
// box opens from whatever loop runs, over whatever the walk then waits for, and that wait goes
// on only once it closes: boxes are looked for from a timer, which runs in whichever loop runs,
// photographed, and answered with OK pressed at its place as a user presses it.

#include <functional>
#include <string>
#include <vector>

class CWnd;

namespace labdriver {

// Takes the picture of a box shown, under the name given ("popup-message-<place>", a second
// box at the same place numbered "-2").
using MessageShot = std::function<void(CWnd& box, const std::string& name)>;
// Ends the walk when a box cannot be answered: its OK out of reach, or the box still open
// after OK was pressed. Says what happened.
using MessageStuck = std::function<void(const std::string& what)>;

void WatchMessages(MessageShot shoot, MessageStuck stuck);
// Ends the watch; the picture names of the boxes answered, in the order they opened.
std::vector<std::string> EndMessages();

// Where the walk is while the place is in scope: a box that opens meanwhile is named after it.
// Places nest (a popup over a page); the innermost names the box.
class Place {
public:
    explicit Place(std::string name);
    ~Place();
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
};

}  // namespace labdriver
