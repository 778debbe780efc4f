#pragma once

namespace tb {

class BrowseW;
class Mainw;

// "Events management" (and Ctrl+Alt+V) opens the events editor afresh on the loaded song,
// beside the main window; it drives the main window's transport.
void BindEventsEditor(BrowseW& browse, Mainw& main);

}  // namespace tb
