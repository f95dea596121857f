// The baseline of the start-up benchmark: a bare Qt window of the main
// window's size, shown the plain way. With "--text" it also shows one line
// of text, which makes Qt load its fonts; the benchmark prints that as a
// second baseline, so that the cost of the fonts can be told apart from the
// program's own.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bindlo[z]");
    window.setFixedSize(202, 238);
    if (withText)
        new QLabel("Select executable", &window);
    window.show();
    return app.exec();
}
