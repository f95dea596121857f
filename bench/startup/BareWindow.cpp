// The baseline of the start-up benchmark: a bare Qt window whose content has
// the main window's size, under a menu bar that holds one menu, shown the
// plain way. Against it, what the program adds to start-up is its own work:
// its framework, its controls, its backdrop and its list.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bindlo[z]");
    window.menuBar()->addMenu("&File")->addAction("Quit");
    auto* content = new QWidget;
    content->setFixedSize(202, 238);
    window.setCentralWidget(content);
    window.show();
    return app.exec();
}
