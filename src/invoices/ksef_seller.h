#pragma once
// The bakery as the seller of its e-invoices (`tarn.ksef_firma`, one row per company database)
// and the installation's setting of the national system's address (`konfig.ksef_ustawienia`).
#include <QString>
#include <QStringList>

namespace invoices::ksef {

// The test environment's address of the verification links; the production address is set per
// installation.
inline constexpr char kTestAddress[] = "https://ksef-test.mf.gov.pl/client-app/invoice";

struct Seller {
    QString nip;         // ten digits
    QString nazwa;       // full name
    QString kraj = QStringLiteral("PL");  // country code
    QString adres1;      // street and number
    QString adres2;      // post code and town
    QString email;
    QString telefon;
    QString konto;       // bank account (NRB / IBAN)
    QString bank;        // bank name
    QString zwolnienie;  // legal basis of exempt sales
};

// The row; an empty Seller (country PL) when there is none.
Seller readSeller();
// Writes the row in one transaction after checking it: store::Refusal with the field when the NIP
// is not valid (it is stored normalised), the name or the first address line is empty, the
// country code is not two letters, the e-mail has no "@", or the account is not 10 to 34 letters
// and digits.
void saveSeller(const Seller& s);
// Both at once, in one transaction: the seller's data and the installation's address (refused as
// saveSeller and saveSystemAddress, nothing written on a refusal).
void saveSellerSettings(const Seller& s, const QString& address);
// What an e-invoice still needs of the seller, as Polish names of the fields ("NIP sprzedawcy",
// "pełna nazwa", "adres"); empty when complete.
QStringList missingSellerData(const Seller& s);

// The national system's address of this installation; the test address when none was set.
QString systemAddress();
void saveSystemAddress(const QString& address);

}  // namespace invoices::ksef
