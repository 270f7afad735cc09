// The Linux program: the application, WdMain, the event loop, then the module's
// tear-down once the window is gone.
#include <QApplication>
#include <memory>

#include "speech/espeak/espeak_engine.h"
#include "ui/orvalis_main.h"
#include "ui/qt/main_window.h"
#include "ui/qt/system_clock.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    orvalis::ModuleState state;
    int status = 0;
    {
        const orvalis::SystemClock clock;
        orvalis::MainWindow WdMain(state, clock,
                                   [] { return std::make_unique<orvalis::EspeakEngine>(); });
        WdMain.show();
        // Closing the window ends the loop; the window itself goes at the end of
        // this block, which runs FormDestroy.
        status = QApplication::exec();
    }
    state.TearDown();
    return status;
}
