#include "app/App.h"

#ifdef __EMSCRIPTEN__
#include "app/WebMain.h"

// In the browser run() returns only when the game could not start.
int main(int argc, char** argv) { return app::reportStartFailure(app::run(argc, argv)); }
#else
int main(int argc, char** argv) { return app::run(argc, argv); }
#endif
