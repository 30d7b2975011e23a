/*
 * Holds the three tables that the main window builds its menu bar, its toolbar and its drop-down
 * shop panel from. Each table is a function-local static, built on the first call and returned by
 * const reference, so every caller sees the same vector for the rest of the run. Each entry ties a
 * caption to a command id and to the right column that governs it; an empty right leaves the entry
 * open to every user. TForm1 reads the tables once to build its widgets, and again after each
 * login in WczytajUprawnienia to hide entries or grey them out. The order within each table is the
 * order on screen.
 */
#include "shell/forms/main_menu.h"

using namespace Qt::StringLiterals;

namespace shell {
namespace {
// Builds Ctrl plus the given key; for example, ctrl(Qt::Key_D) is Ctrl+D. It is used for the menu
// shortcuts and for the hints shown in the drop-downs.
QKeySequence ctrl(Qt::Key k) { return QKeySequence(Qt::CTRL | k); }
}  // namespace

// Each path is split on '|'. Every part before the last names a menu or submenu, and the last part
// names the action. A path of one part, such as "&Koniec", becomes an action directly on the menu
// bar. Submenus are created in the order they are first met and are shared by every later entry
// with the same prefix; for example, the three "Kontrahenci" entries land in one submenu.
const std::vector<MenuEntry>& mainMenu() {
    // Fields run in order: path, command, right, shortcut and, for "Administrator systemu" only,
    // adminOnly. An empty {} leaves the right open to everyone or the shortcut unset. A '&' marks
    // the mnemonic letter of a caption.
    static const std::vector<MenuEntry> m{
        {u"&Rogal|Numerologia"_s, u"numerologia"_s, u"nume"_s, {}},
        {u"&Rogal|Konfiguracja programu"_s, u"konfiguracja"_s, u"konf"_s, {}},
        {u"&Rogal|Użytkownicy systemu"_s, u"uzytkownicy"_s, u"uzyt"_s, {}},
        {u"&Rogal|Firmy"_s, u"firmy"_s, {}, {}},
        {u"&Rogal|Administrator systemu"_s, u"administrator"_s, {}, {}, true},
        {u"&Rogal|Koniec pracy"_s, u"koniec"_s, {}, ctrl(Qt::Key_X)},

        {u"&Słowniki|Kontrahenci|Lista kontrahentów"_s, u"kontrahenci"_s, u"kont"_s, {}},
        {u"&Słowniki|Kontrahenci|Kontrahenci -> Wyroby"_s, u"kontrtow"_s, u"kont"_s, {}},
        {u"&Słowniki|Kontrahenci|Handlowcy -> Kontrahenci"_s, u"kontrhand"_s, u"kont"_s, {}},
        {u"&Słowniki|Punkty własne"_s, u"punkty_wlasne"_s, u"punk"_s, {}},
        {u"&Słowniki|Cennik Specjalny"_s, u"cennik_specjalny"_s, u"cenn"_s, {}},
        {u"&Słowniki|Rachunki bankowe"_s, u"banki"_s, {}, {}},
        {u"&Słowniki|Wyroby gotowe"_s, u"towary_G"_s, u"wyro"_s, {}},
        {u"&Słowniki|Półprodukty - produkcja w toku"_s, u"towary_P"_s, u"polp"_s, {}},
        {u"&Słowniki|Surowce / Materiały"_s, u"towary_S"_s, u"suro"_s, {}},
        {u"&Słowniki|Opakowania"_s, u"towary_O"_s, u"opak"_s, {}},
        {u"&Słowniki|Towary"_s, u"towary_T"_s, {}, {}},
        {u"&Słowniki|Koszty pozostałe"_s, u"koszty"_s, {}, {}},
        {u"&Słowniki|PKWiU"_s, u"pkwiu"_s, u"pkwi"_s, {}},
        {u"&Słowniki|Kierowcy"_s, u"kierowcy"_s, {}, {}},
        {u"&Słowniki|Handlowcy"_s, u"handlowcy"_s, {}, {}},
        {u"&Słowniki|Trasy"_s, u"trasy"_s, u"tras"_s, {}},
        {u"&Słowniki|Receptury|Ciasta"_s, u"ciasta"_s, u"rece"_s, {}},
        {u"&Słowniki|Receptury|Wyroby / Półprodukty"_s, u"receptury"_s, u"rece"_s, {}},
        {u"&Słowniki|Dzieże"_s, u"dzieze"_s, {}, {}},
        {u"&Słowniki|Zamówienia stałe|Tygodniowe"_s, u"zamowienia_tyg"_s, u"zamo"_s, {}},
        {u"&Słowniki|Zamówienia stałe|Weekend`owe"_s, u"zamowienia_week"_s, u"zamo"_s, {}},
        {u"&Słowniki|Zamówienia stałe|Dzienne"_s, u"zamowienia_dzien"_s, u"zamo"_s, {}},
        {u"&Słowniki|Novix - Grupy towarowe"_s, u"novix_grupy"_s, {}, {}},

        {u"&Dokumenty|Dzienny dowód dostawy|Nowy dokument"_s, u"dd_nowy"_s, u"dowo"_s, ctrl(Qt::Key_D)},
        {u"&Dokumenty|Dzienny dowód dostawy|Lista zatwierdzonych dokumentów"_s, u"dd_zatwierdzone"_s, u"dowo"_s, {}},
        {u"&Dokumenty|Dzienny dowód dostawy|Zatwierdzenie dowodu dostawy"_s, u"dd_zatwierdzanie"_s, u"dowo"_s, {}},
        {u"&Dokumenty|Dzienny dowód dostawy|Kopiowanie dokumentów"_s, u"dd_kopiowanie"_s, u"dowo"_s, {}},
        {u"&Dokumenty|Dzienny dowód dostawy|Tworzenie dowodów na podstawie zamówień"_s, u"dd_z_zamowien"_s, u"dowo"_s, {}},
        {u"&Dokumenty|Faktura Vat|Nowy dokument"_s, u"fv_nowy"_s, u"fakt"_s, ctrl(Qt::Key_F)},
        {u"&Dokumenty|Faktura Vat|Lista wystawionych dokumentów Fa Vat"_s, u"fv_rejestr"_s, u"fakt"_s, {}},
        {u"&Dokumenty|Faktura Vat|Kopiowanie dokumentów"_s, u"fv_kopiowanie"_s, u"fakt"_s, {}},
        {u"&Dokumenty|Faktura Vat|Dane sprzedawcy do e-faktur (KSeF)"_s, u"fv_ksef_sprzedawca"_s, u"fakt"_s, {}},
        {u"&Dokumenty|Faktura Vat|Połączenie z KSeF"_s, u"fv_ksef_polaczenie"_s, u"fakt"_s, {}},
        {u"&Dokumenty|Faktura Vat|Wysyłka e-faktur do KSeF"_s, u"fv_ksef_wyslij"_s, u"fakt"_s, {}},
        {u"&Dokumenty|Wydanie wewnętrzne|Nowy dokument"_s, u"ww_nowy"_s, u"wyda"_s, ctrl(Qt::Key_W)},
        {u"&Dokumenty|Wydanie wewnętrzne|Lista wystawionych dokumentów"_s, u"ww_lista"_s, u"wyda"_s, {}},
        {u"&Dokumenty|Zakup|Nowy dokument"_s, u"fz_nowy"_s, u"zaku"_s, ctrl(Qt::Key_Z)},
        {u"&Dokumenty|Zakup|Korekta zakupu"_s, u"fz_korekta"_s, u"zaku"_s, ctrl(Qt::Key_K)},
        {u"&Dokumenty|Zakup|Lista wystawionych dokumentów"_s, u"fz_lista"_s, u"zaku"_s, {}},
        {u"&Dokumenty|Zakup|Faktury zakupu z KSeF"_s, u"fz_ksef_odebrane"_s, u"zaku"_s, {}},
        {u"&Dokumenty|Protokół rozbieżności|Nowy dokument"_s, u"prr_nowy"_s, u"prot"_s, {}},
        {u"&Dokumenty|Protokół rozbieżności|Lista wystawionych dokumentów"_s, u"prr_lista"_s, u"prot"_s, {}},
        {u"&Dokumenty|Zlecenie na produkcję|Nowy dokument"_s, u"zp_nowy"_s, u"prod"_s, ctrl(Qt::Key_P)},
        {u"&Dokumenty|Zlecenie na produkcję|Lista wystawionych dokumentów"_s, u"zp_lista"_s, u"prod"_s, {}},
        {u"&Dokumenty|Inwentaryzacja|Nowy dokument"_s, u"inw_nowy"_s, {}, {}},
        {u"&Dokumenty|Inwentaryzacja|Lista wystawionych dokumentów"_s, u"inw_lista"_s, {}, {}},
        {u"&Dokumenty|Opakowania wg kontrahenta"_s, u"opakowania"_s, {}, {}},
        {u"&Dokumenty|Utargi (punkty własne)"_s, u"utargi"_s, {}, {}},

        {u"&Zestawienia|Sprzedaż pieczywa|...na podstawie dowodów dostaw"_s, u"sprzedaz_dd"_s, u"zest"_s, {}},
        {u"&Zestawienia|Sprzedaż pieczywa|...na podstawie Faktur Vat"_s, u"sprzedaz_fv"_s, u"zest"_s, {}},
        {u"&Zestawienia|Sprzedaż pieczywa|...na podstawie dokumentów WW"_s, u"sprzedaz_ww"_s, u"zest"_s, {}},
        {u"&Zestawienia|Sprzedaż pieczywa|...sumarycznie (Dowody Dostaw + Wydania Wewnętrzne)"_s, u"sprzedaz_dd_ww"_s, u"zest"_s, {}},
        {u"&Zestawienia|Sprzedaż pieczywa|...sumarycznie (Faktury VAT + Wydania Wewnętrzne)"_s, u"sprzedaz_fv_ww"_s, u"zest"_s, {}},
        {u"&Zestawienia|Rentowność kontrahentów"_s, u"rentownosc"_s, u"zest"_s, {}},
        {u"&Zestawienia|Śledzenie partii surowca"_s, u"sledzenie_partii"_s, u"zest"_s, {}},
        {u"&Zestawienia|Zestawienie marży detalicznej"_s, u"marza"_s, u"zest"_s, {}},
        {u"&Zestawienia|Handlowcy|Sprzedaż netto za okres"_s, u"handlowcy_sprzedaz"_s, u"zest"_s, {}},
        {u"&Zestawienia|Kierowcy|...wg kierowcy - szczegółowo"_s, u"kierowcy_szczegolowo"_s, u"zest"_s, {}},
        {u"&Zestawienia|Kierowcy|...wg kierowcy - saldo"_s, u"kierowcy_saldo"_s, u"zest"_s, {}},
        {u"&Zestawienia|Kierowcy|...prowizja od sprzedaży (wg kierowcy)"_s, u"prowizja_kierowca"_s, u"zest"_s, {}},
        {u"&Zestawienia|Kierowcy|...prowizja od sprzedaży (wg trasy)"_s, u"prowizja_trasa"_s, u"zest"_s, {}},
        {u"&Zestawienia|Zestawienie zakupów wg dostawcy"_s, u"zakupy_dostawca"_s, u"zest"_s, {}},
        {u"&Zestawienia|Rozliczenia produkcyjne|Sumaryczne zestawienie produkcji"_s, u"produkcja_suma"_s, u"zest"_s, {}},
        {u"&Zestawienia|Rozliczenia produkcyjne|Rozliczenie produkcji wg masy wyrobu"_s, u"produkcja_masa"_s, u"zest"_s, {}},
        {u"&Zestawienia|Rozliczenia produkcyjne|Rozliczenie produkcji"_s, u"produkcja_rozliczenie"_s, u"zest"_s, {}},
        {u"&Zestawienia|Kontrahenci"_s, u"wyciag_kontrahentow"_s, u"zest"_s, {}},
        {u"&Zestawienia|Asortyment"_s, u"raport_asortyment"_s, u"zest"_s, {}},
        {u"&Zestawienia|Surowiec"_s, u"raport_surowiec"_s, u"zest"_s, {}},
        {u"&Zestawienia|Receptury|Lista receptur"_s, u"receptury_lista"_s, u"zest"_s, {}},
        {u"&Zestawienia|Receptury|Specyfikacja Receptury"_s, u"receptury_specyfikacja"_s, u"zest"_s, {}},
        {u"&Zestawienia|Etykiety|Etykiety wyrobów"_s, u"etykiety"_s, u"zest"_s, {}},
        {u"&Zestawienia|Etykiety|Karta alergenów dla sklepów"_s, u"karta_alergenow"_s, u"zest"_s, {}},
        {u"&Zestawienia|Etykiety|Wyroby zawierające alergen"_s, u"wyroby_z_alergenem"_s, u"zest"_s, {}},
        {u"&Zestawienia|Rejestr|Sprzedaży - Faktury VAT"_s, u"rejestr_sprzedazy"_s, u"zest"_s, {}},
        {u"&Zestawienia|Rejestr|Rejestr zakupu"_s, u"rejestr_zakupu"_s, u"zest"_s, {}},
        {u"&Zestawienia|Rejestr|Sprzedaży - WW"_s, u"rejestr_ww"_s, u"zest"_s, {}},
        {u"&Zestawienia|Rejestr|Sprzedaży - Faktury VAT (bez szczegółów)"_s, u"rejestr_fv_bez"_s, u"zest"_s, {}},
        {u"&Zestawienia|Kontrola braków numeracji|...dla dokumentów FaVAT (Sprzedaż)"_s, u"braki_fa"_s, u"zest"_s, {}},
        {u"&Zestawienia|Kontrola braków numeracji|...dla dokumentów FaVAT-KOR (Sprzedaż)"_s, u"braki_kor"_s, u"zest"_s, {}},
        {u"&Zestawienia|Sumowanie dokumentów"_s, u"sumowanie"_s, u"zest"_s, ctrl(Qt::Key_S)},
        {u"&Zestawienia|Zamówienia"_s, u"zamowienia_wydruki"_s, u"zest"_s, {}},
        {u"&Zestawienia|&Historia stanów magazynowych"_s, u"historia"_s, u"zest"_s, {}},
        {u"&Zestawienia|Wydruk stanów magazynu surowca"_s, u"stany_surowca"_s, u"zest"_s, {}},
        {u"&Zestawienia|Raport stanów surowca na dzień..."_s, u"stany_na_dzien"_s, u"zest"_s, {}},

        {u"&Płatności|Rejestr dokumentów nierozliczonych"_s, u"platnosci_rejestr"_s, u"plat"_s, {}},
        {u"&Płatności|Lista transakcji"_s, u"transakcje"_s, u"plat"_s, {}},
        {u"&Płatności|Raporty dobowe"_s, u"raporty_dobowe"_s, u"plat"_s, {}},
        {u"&Płatności|aKonto kontrahenta"_s, u"akonto"_s, u"plat"_s, {}},

        {u"&Inne|Historia programu"_s, u"historia_programu"_s, {}, {}},
        {u"&Inne|&Zrób kopię bezpieczeństwa"_s, u"kopia"_s, u"arch"_s, {}},
        {u"&Inne|&Odtwórz z kopii"_s, u"odtworz"_s, u"arch"_s, {}},
        {u"&Inne|Zmiana daty pracy systemu"_s, u"data_pracy"_s, {}, ctrl(Qt::Key_A)},
        {u"&Inne|Zmiana firmy"_s, u"zmiana_firmy"_s, {}, {}},
        {u"&Inne|Zamknięcie roku"_s, u"zamkniecie_roku"_s, u"zamk"_s, {}},
        {u"&Inne|Otwarcie roku"_s, u"otwarcie_roku"_s, u"zamk"_s, {}},
        {u"&Inne|Czyszczenie zbiorów"_s, u"czyszczenie"_s, u"czys"_s, {}},
        {u"&Inne|Indeksacja baz danych"_s, u"indeksacja"_s, u"inde"_s, {}},
        {u"&Inne|O programie Rogal"_s, u"o_programie"_s, {}, {}},
        {u"&Inne|Pobierz aktualizację przez Internet"_s, u"aktualizacja"_s, {}, {}},
        {u"&Koniec"_s, u"koniec"_s, {}, {}},
    };
    // The static is initialised once, on the first call, so the returned reference stays valid for
    // the whole run.
    return m;
}

// The toolbar buttons, in order from left to right. A "\n" in a caption splits it over two lines.
// Each button's right is checked on its own in WczytajUprawnienia, so "Wydania Wewnętrzne", with
// no right, stays visible even when the menu entry for the same command ("ww_lista", right "wyda")
// is hidden.
const std::vector<ToolButton>& toolbarButtons() {
    // The F-keys are bound to the buttons by buildToolbar. A button without a key, such as
    // "Wydania Wewnętrzne", is reached only by a click or by Tab.
    static const std::vector<ToolButton> b{
        {u"F1\nDowody Dostaw"_s, u"dd_zatwierdzanie"_s, u"dowo"_s, QKeySequence(Qt::Key_F1)},
        {u"F2 - DD\nzatwierdzone"_s, u"dd_zatwierdzone"_s, u"dowo"_s, QKeySequence(Qt::Key_F2)},
        {u"F3 - FVat\nrejestr"_s, u"fv_rejestr"_s, u"fakt"_s, QKeySequence(Qt::Key_F3)},
        {u"F4 - Zlec. Prod.\nrejestr"_s, u"zp_lista"_s, u"prod"_s, QKeySequence(Qt::Key_F4)},
        {u"Wydania\nWewnętrzne"_s, u"ww_lista"_s, {}, {}},
        {u"F10\nKoniec"_s, u"koniec"_s, {}, QKeySequence(Qt::Key_F10)},
    };
    // The static is initialised once, on the first call, so the returned reference stays valid for
    // the whole run.
    return b;
}

const std::vector<DropDownEntry>& dropDownEntries() {
    // These three captions are built on every call, but only the first call uses them, to
    // initialise the static table. buildShopPanel makes one drop-down button for each distinct
    // caption, in the order they first appear, and looks up the "Płatności" button by that exact
    // text.
    const QString nowy = u"Nowy Dokument\nCtrl + ..."_s;
    const QString plat = u"Płatności"_s;
    const QString rej = u"Rejestr dokumentów"_s;
    // The "Nowy Dokument" entries carry shortcuts that are only shown beside them; the main menu
    // owns the keys. The "Płatności" entries have no right of their own, so they are not stored
    // per right; the whole "Płatności" button is shown or hidden by the "plat" right. The "Rejestr
    // dokumentów" entries use Governs::Enabled, so a missing right greys them out instead of
    // hiding them.
    static const std::vector<DropDownEntry> d{
        {nowy, u"Dowód Dostawy (DD)"_s, u"dd_nowy"_s, u"dowo"_s, Governs::Visibility, ctrl(Qt::Key_D)},
        {nowy, u"Faktura VAT (FV)"_s, u"fv_nowy"_s, u"fakt"_s, Governs::Visibility, ctrl(Qt::Key_F)},
        {nowy, u"Wydanie Wewnętrzne (WW)"_s, u"ww_nowy"_s, u"wyda"_s, Governs::Visibility, ctrl(Qt::Key_W)},
        {nowy, u"Zlecenie Produkcyjne (ZP)"_s, u"zp_nowy"_s, u"prod"_s, Governs::Visibility, ctrl(Qt::Key_P)},
        {nowy, u"Zakup (FZ)"_s, u"fz_nowy"_s, u"zaku"_s, Governs::Visibility, ctrl(Qt::Key_Z)},
        {nowy, u"Zakup-Korekta (ZK)"_s, u"fz_korekta"_s, u"zaku"_s, Governs::Visibility, ctrl(Qt::Key_K)},
        {plat, u"Rejestr dokumentów nierozliczonych"_s, u"platnosci_rejestr"_s, QString(), Governs::Visibility, {}},
        {plat, u"Lista transakcji"_s, u"transakcje"_s, QString(), Governs::Visibility, {}},
        {plat, u"Raporty dobowe"_s, u"raporty_dobowe"_s, QString(), Governs::Visibility, {}},
        {plat, u"aKonto Kontrahenta"_s, u"akonto"_s, QString(), Governs::Visibility, {}},
        {rej, u"Rejestr sprzedaży VAT"_s, u"fv_rejestr"_s, u"fakt"_s, Governs::Enabled, {}},
        {rej, u"Rejestr zakupów VAT"_s, u"fz_lista"_s, u"zaku"_s, Governs::Enabled, {}},
        {rej, u"Rejestr wydań wewnętrznych"_s, u"ww_lista"_s, u"wyda"_s, Governs::Enabled, {}},
        {rej, u"Rejestr raportów produkcyjnych"_s, u"zp_lista"_s, u"prod"_s, Governs::Enabled, {}},
    };
    // The static is initialised once, on the first call, so the returned reference stays valid for
    // the whole run.
    return d;
}

}  // namespace shell
