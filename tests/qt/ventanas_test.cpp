#include "dbtools/sin_clave.h"
#include "pantalla_qt.h"
#include "qt/ConsultaView.h"
#include "qt/RegistroBar.h"
#include "qt/SidePanel.h"
#include "screen/abrir.h"
#include "small_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace quorvel {

using pruebas::Pantalla;
using pruebas::todas_las_formas;

namespace {

TEST(Ventanas, FontsAreThere) { EXPECT_FALSE(QFontDatabase::families().isEmpty()); }

// Goal: every layout fits its form. Method: open each form's window and list what does not match.
TEST(Ventanas, EveryFormBindsWithoutProblems) {
    Pantalla p;
    const auto formas = todas_las_formas(p);
    EXPECT_EQ(p.escritorio.window_of(p.f())->problems(), std::vector<std::string>{});
    for (const auto& forma : formas) {
        qt::FormWindow ventana(*forma, nullptr);
        EXPECT_EQ(ventana.problems(), std::vector<std::string>{}) << forma->name();
        // Pictures to look at, when somebody wants them.
        if (const QString fotos = qEnvironmentVariable("QUORVEL_FOTOS"); !fotos.isEmpty())
            ventana.grab().save(fotos + '/' + QString::fromStdString(forma->name()) + ".png");
    }
}

TEST(Ventanas, BinderNamesWhatDoesNotFit) {
    qt::QtEscritorio e;
    struct Rara : ui::Form {
        explicit Rara(ui::Escritorio& e) : Form(e, "frmImprimir", "x") {}
        ui::TextBox falta{*this, "falta"};
        ui::Label cmdOK{*this, "cmdok"};
    } rara(e);
    const auto problemas = qt::FormWindow(rara, nullptr).problems();
    ASSERT_EQ(problemas.size(), 6u);
    EXPECT_EQ(problemas[0], "no widget for control falta");
    EXPECT_EQ(problemas[1], "wrong class for cmdok: QPushButton");
}

TEST(Ventanas, EnterAgreesToNothing) {
    qt::QtEscritorio escritorio;
    QTimer::singleShot(50, [] { app::Teclado().tecla(Qt::Key_Return); });
    EXPECT_EQ(escritorio.message("¿Eliminar?", ui::Icon::question, ui::Buttons::yes_no), ui::Answer::no);
}

// Goal: a voucher by keys alone reaches the database. Method: type it into the window, save, read the rows.
TEST(Ventanas, KeysEnterAndSaveAVoucher) {
    Pantalla p;
    p.campo("cmbDocumento", "TRASPASO");
    p.campo("cmblibro", "CONTABLES");
    p.campo("txtconcepto", "Aporte inicial");
    p.ir_a("grdDetalle");
    p.celda(1, "101001");
    p.celda(3, "150000");
    p.celda(5, "caja");
    p.teclado.tecla(Qt::Key_Return);
    p.celda(1, "301001");
    p.celda(4, "150000");
    p.celda(5, "capital");
    p.teclado.tecla(Qt::Key_Return);
    EXPECT_EQ(p.f().lblTotalDebe.Caption(), "150.000");
    EXPECT_EQ(p.f().lblTotalhaber.Caption(), "150.000");
    p.teclado.tecla(Qt::Key_F5);
    EXPECT_EQ(p.mensajes, std::vector<std::string>{"Comprobante Ingresado y Mayorizado"});
    EXPECT_EQ(apoyo::filas(*p.db,
                           "select centro, debe_nacional, haber_nacional from ctdquorvel order by secuencia"),
              "101001|150000|0;301001|0|150000");
    p.f().grdDetalle.move_to(1, 1);
    p.teclado.tecla(Qt::Key_F2);
    EXPECT_TRUE(p.f().grdDetalle.EditActive()) << "a line's cell is corrected";
    p.teclado.tecla(Qt::Key_Escape);
    p.teclado.tecla(Qt::Key_Down);
    p.teclado.tecla(Qt::Key_F2);
    EXPECT_TRUE(p.f().glbBanderaNuevo) << "below the last line there is nothing to correct";
    EXPECT_EQ(p.f().grdDetalle.Rows(), 0);
    ASSERT_TRUE(abrir_comprobante(p.f(), {1, "01", *p.f().mskF_comp.date(), "001", "1"}));
    p.f().grdDetalle.SetFocus();
    p.f().grdDetalle.move_to(1, 1);
    p.teclado.tecla(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(p.f().glbBanderaNuevo);
}

TEST(Ventanas, RefusedCellKeepsTheEditWithOneMessage) {
    Pantalla p;
    p.ir_a("grdDetalle");
    p.teclado.escribir("999999");
    p.teclado.tecla(Qt::Key_Tab);
    EXPECT_EQ(p.mensajes.size(), 1u);
    EXPECT_TRUE(p.f().grdDetalle.EditActive());
    EXPECT_EQ(p.grilla().editor().text(), "999999");
    EXPECT_TRUE(p.grilla().editor().hasFocus());
    p.teclado.tecla(Qt::Key_Escape);
    EXPECT_FALSE(p.f().grdDetalle.EditActive());
    EXPECT_TRUE(p.grilla().hasFocus());
}

// Goal: a block from a spreadsheet goes through the clipboard and the key rules. Method: Ctrl+V in the
// window.
TEST(Ventanas, ABlockOfASpreadsheetIsPastedIntoTheGrid) {
    Pantalla p;
    const ui::ctlPlanilla& g = p.f().grdDetalle;
    const auto pegar = [&](const std::string& texto) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(texto));
        p.teclado.tecla(Qt::Key_V, Qt::ControlModifier);
    };
    p.ir_a("grdDetalle");
    pegar("101001\t\t$ 1.500\t\tCaja ñ\r\n301001\t\t\t1500\tCapital\r\n");
    p.teclado.tecla(Qt::Key_Down);
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 3) + g.TextMatrix(0, 5) + g.TextMatrix(1, 4), "1.500CAJA Ñ1.500");
    EXPECT_EQ(p.f().lblTotalDebe.Caption() + "|" + p.f().lblTotalhaber.Caption(), "1.500|1.500");
    while (g.Col() != 1) p.teclado.tecla(Qt::Key_Left);
    pegar("109001\t\t7\n999999\t\t8\n101001\t\t9\n"); // stops where a cell is refused
    EXPECT_EQ(p.mensajes, std::vector<std::string>{"Cuenta no válida"});
    EXPECT_EQ(p.grilla().editor().text(), "999999");
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(p.f().lblTotalDebe.Caption(), "1.507");
    p.teclado.tecla(Qt::Key_Escape);
    p.teclado.tecla(Qt::Key_Escape);
    std::string muchas;
    for (int i = 0; i < 5000; ++i) muchas += "101001\t\t2\t\tuna\n";
    pegar(muchas);
    p.teclado.tecla(Qt::Key_Down);
    EXPECT_EQ(g.Rows(), 5003);
    EXPECT_EQ(p.f().lblTotalDebe.Caption(), "11.507");
    EXPECT_EQ(p.mensajes.size(), 1U);
}

TEST(Ventanas, LookupInsideACell) {
    Pantalla p;
    p.ir_a("grdDetalle");
    p.teclado.escribir("1");
    std::string abierta;
    p.al_abrir = [&](qt::FormWindow& ventana) {
        abierta = ventana.form().name();
        auto& lista = dynamic_cast<ui::ctlConsulta&>(*ventana.form().find("ctlConsulta1"));
        ventana.form().set_active(&lista);
        p.teclado.tecla(Qt::Key_Return);
    };
    p.teclado.tecla(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(abierta, "frmBuscaCentro");
    EXPECT_EQ(p.mensajes, std::vector<std::string>{});
    EXPECT_EQ(p.f().grdDetalle.TextMatrix(0, 1), "101001");
    // The keys are back in the grid.
    EXPECT_EQ(app::Teclado::destino(), &p.grilla().focus_target());
    QApplication::processEvents(); // the lookup's window still gets its timers; its list is gone
}

TEST(Ventanas, ALookupBelongsToTheScreenThatOpensItAndGoesWithIt) {
    Pantalla p;
    const auto otra = crear_objeto("clsQuorvel", p.f().servicios);
    otra->set_glbdb(p.db.get());
    ASSERT_EQ(dynamic_cast<clsQuorvel&>(*otra).ShowForm(), S_OK);
    Estado quitada = S_OK;
    p.al_abrir = [&](qt::FormWindow& lista) {
        EXPECT_EQ(lista.parentWidget(), p.escritorio.window_of(p.f())) << "not the screen opened last";
        quitada = dynamic_cast<clsQuorvel&>(*p.objeto).UnloadForm();
    };
    p.f().cmdrut_persona.press();
    EXPECT_EQ(quitada, E_PENDING);
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.f().loaded());
    EXPECT_TRUE(otra->pantalla().visible());
}

TEST(Ventanas, TheButtonThatClosesADialogIsClicked) {
    Pantalla p;
    p.al_abrir = [](qt::FormWindow& v) {
        for (auto* boton : v.findChildren<QPushButton*>())
            if (boton->text() == "Cancelar") return boton->click();
        ADD_FAILURE() << "no such button";
    };
    frmImprimir dialogo(p.escritorio);
    dialogo.ShowModal(); // the window is let go of in the middle of its button's own event
    EXPECT_FALSE(dialogo.visible() || dialogo.glbAceptar);
}

TEST(Ventanas, WhatIsTypedInALookupCoversNoRow) {
    Pantalla p;
    p.ir_a("grdDetalle");
    QString ayuda, buscado, perdido;
    int tapan = 0;
    p.al_abrir = [&](qt::FormWindow& ventana) {
        auto* linea = ventana.findChild<QLabel*>("lbl_static_ayuda");
        ayuda = linea->text();
        auto& vista = *ventana.findChild<qt::ConsultaView*>();
        ui::Control* const grupos = ventana.form().find("cmbGcuenta");
        ventana.form().set_active(grupos);
        const QPointF sobre(20, 10);
        QMouseEvent clic(QEvent::MouseButtonPress, sobre, vista.viewport()->mapToGlobal(sobre),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vista.viewport(), &clic);
        EXPECT_EQ(ventana.focusWidget(), &vista) << "a click hands the keys to the list";
        p.teclado.escribir("cap");
        buscado = linea->text();
        p.teclado.escribir("zz");
        perdido = linea->text();
        for (auto* parte : ventana.findChild<qt::ConsultaView*>()->viewport()->findChildren<QWidget*>())
            tapan += parte->isVisible();
        p.teclado.tecla(Qt::Key_Home);
        EXPECT_EQ(linea->text(), ayuda);
        ventana.form().set_active(grupos);
        p.teclado.tecla(Qt::Key_Escape);
    };
    p.teclado.tecla(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(ayuda.contains("Enter elige")) << ayuda.toStdString();
    EXPECT_EQ(buscado, "Buscar: cap");
    EXPECT_EQ(perdido.toStdString(), "⚠ Buscar: capzz  ·  sin coincidencias");
    EXPECT_EQ(tapan, 0);
}

// Goal: what may only be read says why, and still gives copies. Method: a voucher that another user has
// locked; keys go to its header.
TEST(Ventanas, AReadOnlyVoucherSaysWhyAndIsNotTypedInto) {
    Pantalla p;
    apoyo::ejecutar(*p.db, "insert into ctcquorvel(empresa,subsistema,f_comp,documento,num_docum,concepto,"
                           "libro,estado,bloqueo_usuario) values (1,'01',#06/10/2024#,'001','1',"
                           "'Aporte','CONTABLES','P',2)");
    ASSERT_TRUE(abrir_comprobante(p.f(), {1, "01", std::chrono::year(2024) / 6 / 10, "001", "1"}));
    auto& barra = *p.escritorio.window_of(p.f())->findChild<qt::RegistroBar*>();
    const auto aviso = [&] {
        for (const QLabel* l : barra.findChildren<QLabel*>())
            if (l->isVisible() && l->text().startsWith("Solo lectura")) return l->text().toStdString();
        return std::string();
    };
    EXPECT_EQ(aviso(), "Solo lectura  ·  Lo está modificando 2 LUIS O'HIGGINS");
    EXPECT_EQ(barra.button(ui::ctlRegistro::Function::Save).toolTip().toStdString(),
              "Lo está modificando 2 LUIS O'HIGGINS");
    p.f().txtconcepto.SetFocus();
    p.teclado.escribir("x");
    p.teclado.tecla(Qt::Key_Delete);
    p.teclado.tecla(Qt::Key_A, Qt::ControlModifier);
    p.teclado.tecla(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(p.f().txtconcepto.Text(), "Aporte");
    p.teclado.tecla(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Aporte");
    p.ir_a("grdDetalle");
    p.teclado.tecla(Qt::Key_F2);
    EXPECT_EQ(aviso(), "");
    p.f().txtconcepto.SetFocus();
    p.teclado.escribir("x");
    EXPECT_EQ(p.f().txtconcepto.Text(), "x");
}

// Goal: the screen is usable at 1280x720 and at the 960x540 that a doubled 1920x1080 leaves. Method: the
// window in both sizes; no text is cut, and each control is in sight while it has the focus.
TEST(Ventanas, TheSidePanelIsADrawerWhereTheWindowIsNarrow) {
    Pantalla p;
    qt::FormWindow& ventana = *p.escritorio.window_of(p.f());
    auto& panel = *ventana.findChild<qt::SidePanel*>();
    auto& abrir = *ventana.findChild<QPushButton*>("box_abrir_derecha");
    const auto cortados = [&] {
        std::string nombres;
        for (const QWidget* w : ventana.findChildren<QWidget*>()) {
            const QString texto = w->property("text").toString().remove('&');
            if (w->property("wordWrap").toBool() || qobject_cast<const QLineEdit*>(w) != nullptr) continue;
            if (w->isVisible() && w->width() < w->fontMetrics().horizontalAdvance(texto))
                nombres += w->objectName().toStdString() + " ";
        }
        return nombres;
    };
    const auto a_la_vista = [&] {
        QCoreApplication::processEvents();
        return ventana.rect().contains(QRect(panel.mapTo(&ventana, QPoint(0, 0)), panel.size()));
    };
    ventana.resize(1280, 720);
    EXPECT_TRUE(a_la_vista() && !panel.is_drawer());
    EXPECT_EQ(panel.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(cortados(), "");
    p.f().mskF_comp.SetFocus();
    ventana.resize(956, 508);
    EXPECT_FALSE(a_la_vista());
    EXPECT_TRUE(panel.is_drawer());
    EXPECT_GE(p.grilla().viewport()->height(), 5 * p.grilla().rowHeight(0));
    EXPECT_EQ(cortados(), "");
    for (ui::Control* control : p.f().controls()) {
        auto* widget = ventana.findChild<QWidget*>(QString::fromStdString(control->name()));
        if (widget == nullptr || !control->can_focus()) continue;
        ASSERT_TRUE(control->SetFocus()) << control->name();
        EXPECT_EQ(a_la_vista(), panel.isAncestorOf(widget)) << control->name();
        EXPECT_FALSE(widget->visibleRegion().isEmpty()) << control->name();
    }
    p.f().mskF_comp.SetFocus();
    abrir.click();
    EXPECT_TRUE(a_la_vista());
    EXPECT_EQ(p.f().active_control(), &p.f().cmbcodigo_otro_impuesto);
    ventana.resize(1280, 720);
    EXPECT_TRUE(a_la_vista() && !panel.is_drawer());
    EXPECT_FALSE(abrir.isVisible());
}

TEST(Ventanas, EveryFormIsReachedOnASmallScreen) {
    Pantalla p;
    const auto formas = todas_las_formas(p);
    EXPECT_EQ(pruebas::out_of_reach(*p.escritorio.window_of(p.f())), "");
    for (const auto& forma : formas) {
        qt::FormWindow ventana(*forma, nullptr);
        EXPECT_EQ(pruebas::out_of_reach(ventana), "") << forma->name();
    }
}

TEST(Ventanas, QtItselfSpeaksSpanish) {
    QLineEdit caja;
    const std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
    QString ordenes;
    for (const QAction* a : menu->actions()) ordenes += a->text().section('\t', 0, 0).remove('&') + ";";
    EXPECT_EQ(ordenes.toStdString(), "Deshacer;Rehacer;;Cortar;Copiar;Pegar;Borrar;;Seleccionar todo;");
    EXPECT_EQ(QLocale().monthName(1), "enero");
}

TEST(Recientes, PasswordsAreNotKept) {
    EXPECT_EQ(dbtools::sin_clave("postgresql://ana:secreta@servidor/conta"),
              "postgresql://ana@servidor/conta");
    EXPECT_EQ(dbtools::sin_clave("postgresql://servidor/conta?user=ana&password=s"),
              "postgresql://servidor/conta?user=ana");
    EXPECT_EQ(dbtools::sin_clave("sqlite:/tmp/a.db"), "sqlite:/tmp/a.db");
}

} // namespace

} // namespace quorvel
