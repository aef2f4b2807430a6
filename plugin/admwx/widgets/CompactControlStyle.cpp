/*
 * Attaches small style sheets to single GTK 3 widgets. Each of the three kinds of control has one
 * style provider, built on first use and shared by the controls of that kind; the exported
 * functions pair a control with its provider through AddProvider. In builds without GTK 3 the same
 * functions have empty bodies, so callers need no platform test.
 */
#include "admwx/widgets/CompactControlStyle.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>

namespace {

GtkCssProvider* CompactSpinProvider()
{
    // The lambda runs once, at the first call. The pointer then stays for the life of the process,
    // so it is valid for spin fields created later.
    static GtkCssProvider* provider = [] {
        GtkCssProvider* p = gtk_css_provider_new();
        gtk_css_provider_load_from_data(p,
                                        "spinbutton, spinbutton entry { min-height: 0; padding-top: 0; "
                                        "padding-bottom: 0; }\n"
                                        "spinbutton entry { min-width: 0; padding-left: 3px; padding-right: 3px; }\n"
                                        "spinbutton button { min-height: 0; min-width: 0; padding: 0 2px; }\n",
                                        -1, nullptr);
        return p;
    }();
    return provider;
}

GtkCssProvider* CompactButtonProvider()
{
    static GtkCssProvider* provider = [] {
        GtkCssProvider* p = gtk_css_provider_new();
        gtk_css_provider_load_from_data(p, "button { min-height: 0; min-width: 0; padding: 1px 4px; }\n", -1, nullptr);
        return p;
    }();
    return provider;
}

GtkCssProvider* CompactCheckProvider()
{
    static GtkCssProvider* provider = [] {
        GtkCssProvider* p = gtk_css_provider_new();
        gtk_css_provider_load_from_data(p,
                                        "checkbutton { min-height: 0; padding: 0; }\n"
                                        "checkbutton check { min-width: 12px; min-height: 12px; margin: 0 4px 0 0; }\n",
                                        -1, nullptr);
        return p;
    }();
    return provider;
}

// A provider on the widget styles the widget's own parts (a spin button's entry and step buttons
// are parts of the one widget) without touching any other window.
void AddProvider(wxWindow* control, GtkCssProvider* provider)
{
    // The native widget must exist by now: a window without a handle is left unstyled.
    if (!control || !control->GetHandle()) return;
    // Application priority ranks above the theme, which lets these smaller minimums win over the
    // theme's own.
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(control->GetHandle())),
                                   GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

void WxApplyCompactSpinStyle(wxWindow* spin) { AddProvider(spin, CompactSpinProvider()); }
void WxApplyCompactButtonStyle(wxWindow* button) { AddProvider(button, CompactButtonProvider()); }
void WxApplyCompactCheckStyle(wxWindow* check) { AddProvider(check, CompactCheckProvider()); }
#else
void WxApplyCompactCheckStyle(wxWindow*) {}
void WxApplyCompactSpinStyle(wxWindow*) {}
void WxApplyCompactButtonStyle(wxWindow*) {}
#endif
