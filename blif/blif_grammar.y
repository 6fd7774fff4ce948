/* Grammar of the accepted BLIF subset: one model, an optional `.inputs` line, an
   optional `.outputs` line, `.latch` lines and `.names` tables in any order, `.end`.
   The first syntax error ends the read. Each reduction writes a trace line when the
   reader's trace level is 1. Semantic values are typed and held by value, so a
   failed read frees them without any action of ours. */
%require "3.6"
%language "c++"
%define api.namespace {blif}
%define api.parser.class {grammar}
%define api.value.type variant
%define parse.error verbose
%locations
%define api.location.file none
%parse-param {class_blif_parser& reader}
%lex-param {class_blif_parser& reader}

%code requires {
#include <list>
#include <string>

class class_blif_parser;
}

%code {
#include <utility>

#include "blif/blif_parser.h"

// The scanner of `reader`, as the grammar's token source.
int bliflex(blif::grammar::value_type* value, blif::grammar::location_type* where,
            class_blif_parser& reader);
#define yylex bliflex

#define trace(a, b, text) reader.trace(a, b, text)
}

/* The end of input prints as "$end" in syntax error messages. */
%token BLIFEOF 0 "$end"
%token TOKEN_NL 258 TOKEN_model 259 TOKEN_inputs 260 TOKEN_outputs 261 TOKEN_latch 262
%token TOKEN_names 263 TOKEN_end 264 TOKEN_ZERO 265 TOKEN_ONE 266 TOKEN_indif 267
%token <std::string> TOKEN_ident 268

%type <std::string> ident nom_circuit next_var actual_var initial_value
%type <std::list<std::string>> ident_list declaration_bool
%type <std::list<std::list<int>>> prod_list
%type <std::list<int>> prod value_list
%type <int> value

%start boolean_automaton

%%

boolean_automaton
  : { if (!reader.ready()) YYABORT; }
    nom_declaration input_declarations output_declarations equations_list TOKEN_end
      { trace(1, 1, "definition finale"); reader.finish(); }
  ;

nom_declaration
  : TOKEN_model nom_circuit { trace(2, 1, "definition nom declaration"); }
  ;

input_declarations
  : %empty { trace(3, 1, "definition liste inputs vide"); }
  | TOKEN_inputs declared_list { trace(3, 2, "definition liste inputs"); }
  ;

output_declarations
  : %empty { trace(4, 1, "definition liste output vide"); }
  | TOKEN_outputs declared_list { trace(4, 2, "definition liste output"); }
  ;

/* The names of `.inputs` and `.outputs`, which the pre-pass has declared: read, not
   kept. */
declared_list
  : ident { trace(5, 1, "creation liste ident"); }
  | declared_list ident { trace(5, 2, "ajout ident liste"); }
  ;

ident_list
  : ident {
      trace(5, 1, "creation liste ident");
      $$.push_back(std::move($1));
    }
  | ident_list ident {
      trace(5, 2, "ajout ident liste");
      $$ = std::move($1);
      $$.push_back(std::move($2));
    }
  ;

ident
  : TOKEN_ident { trace(6, 1, $1.c_str()); $$ = std::move($1); }
  ;

equations_list
  : %empty { trace(7, 1, "equation booleenne gen seule"); }
  | equations_list equation { trace(7, 2, "ajout equation gen liste"); }
  ;

equation
  : equation_latch { trace(8, 1, "equation de latch"); }
  | equation_bool { trace(8, 1, "equation boolenne"); }
  ;

equation_latch
  : TOKEN_latch next_var actual_var initial_value {
      trace(9, 1, "def equation latch");
      if (!reader.learn_latch($2, $3, $4)) YYABORT;
    }
  ;

equation_bool
  : declaration_bool TOKEN_NL prod_list TOKEN_NL {
      trace(10, 1, "def equation bool");
      if (!reader.learn_table(std::move($1), std::move($3), @1.begin.line)) YYABORT;
    }
  | declaration_bool TOKEN_NL {
      trace(10, 2, "def equation bool restreinte");
      if (!reader.learn_table(std::move($1), {}, @1.begin.line)) YYABORT;
    }
  ;

declaration_bool
  : TOKEN_names ident_list { trace(11, 1, "def declaration bool"); $$ = std::move($2); }
  ;

next_var
  : ident { trace(12, 1, "def var suivante"); $$ = std::move($1); }
  ;

actual_var
  : ident { trace(13, 1, "def var actuelle"); $$ = std::move($1); }
  ;

initial_value
  : TOKEN_ZERO { trace(14, 1, "valeur initiale 0"); $$ = "0"; }
  | TOKEN_ONE { trace(14, 2, "valeur initiale 1"); $$ = "1"; }
  ;

prod_list
  : prod {
      trace(15, 1, "premier produit");
      $$.push_back(std::move($1));
    }
  | prod_list TOKEN_NL prod {
      trace(15, 2, "OR produit");
      $$ = std::move($1);
      $$.push_back(std::move($3));
    }
  ;

prod
  : value_list { trace(16, 1, "produit"); $$ = std::move($1); }
  ;

value_list
  : value { trace(17, 1, " liste de var a 1 element"); $$.push_back($1); }
  | value_list value { trace(17, 2, " add var liste"); $$ = std::move($1); $$.push_back($2); }
  ;

value
  : TOKEN_ZERO { trace(18, 1, "operateur ``0 logique''"); $$ = 0; }
  | TOKEN_ONE { trace(18, 2, "operateur ``1 logique''"); $$ = 1; }
  | TOKEN_indif { trace(18, 3, "indiferent detecte :"); $$ = 2; }
  ;

nom_circuit
  : ident { trace(19, 1, "nom circuit"); $$ = std::move($1); }
  ;

%%
