// The window's French texts, shared by both desktops (UTF-8).
#pragma once

namespace orvalis::texts {

inline constexpr char Caption[] = "Horloge parlante";
inline constexpr char Label1[] = "h";
inline constexpr char Label2[] = "mn";
inline constexpr char Label3[] = "s";
inline constexpr char CheckBox1[] = "Heures parlent";
inline constexpr char CheckBox2[] = "Minutes parlent";
inline constexpr char EdVox[] = "Un lapin blanc dans le champs";
inline constexpr char Label4[] = "Texte libre";

// Names for screen readers, where a control shows no text of its own.
inline constexpr char SpeakButtonName[] = "Dire le texte libre";
inline constexpr char FaceName[] = "Cadran de l'horloge";
inline constexpr char DateName[] = "Date";
inline constexpr char HourName[] = "Heure";
inline constexpr char MinuteName[] = "Minutes";
inline constexpr char SecondName[] = "Secondes";
inline constexpr char FreeTextName[] = "Texte libre";

// Told beside the free text when what is typed, pasted or dropped into it does
// not fit (ui/controls.h, FreeTextMaxLength), in a tip that goes by itself.
inline constexpr char FreeTextTooLong[] =
    "Le texte libre garde au plus 30\u00a0000 caractères : ce qui dépassait n'a pas été "
    "ajouté.";

// The error dialog's two choices: go on, or end the program at once.
inline constexpr char ErrorTitle[] = "Erreur";
// Shown for a failure that carries no text of its own.
inline constexpr char UnknownError[] = "Erreur inconnue";
inline constexpr char Continue[] = "Continuer";
inline constexpr char Quit[] = "Quitter";

}  // namespace orvalis::texts
