/*
 * A table of Dart snippets paired with the exact layout expected of the formatter. It covers
 * spacing, indentation, blank lines, comments, and the points at which long calls and expressions
 * break. The entries are plain data, so an including test can compare against the expected text or
 * use the sources alone as sample programs.
 */
#pragma once

namespace tavrolo::interpreter::testing {

// Sources and their formatted text, shared by the formatter's tests and the mutation test.
struct FormatCase
{
    // Mostly crammed code, so that the spaces and line breaks in the result come from the
    // formatter. Some entries carry line breaks on purpose: three blank lines between statements
    // shrink to one, while declarations on adjacent lines gain none.
    const char *source;
    // Compared character by character, including the final line break. Text inside a string
    // literal stays as written, so 'a ${b+1}' gains no spaces around its plus.
    const char *expected;
};

// The long entries pin the line width. With x4 the sum fits on its continuation line at 79
// columns; with fourth it would need 83, so each operand gets its own line. In the mixed condition
// the break falls at the looser || and the && pair stays together. The metric_query call would
// take 117 columns flat, so its arguments are split and a trailing comma is added; f(a,b,) is
// short but splits because its source already has that comma.
inline const FormatCase formatCases[] = {
    {"main(){var a=[1,2,3];for(var x in a){print(x);}}",
     "main() {\n  var a = [1, 2, 3];\n  for (var x in a) {\n    print(x);\n  }\n}\n"},
    {"int  add( int a,int b )=>a+b ;", "int add(int a, int b) => a + b;\n"},
    {"main(){if(a){b();}else if(c){d();}else{e();}}",
     "main() {\n  if (a) {\n    b();\n  } else if (c) {\n    d();\n  } else {\n    e();\n  }\n}\n"},
    {"main(){}\nclass A{}", "main() {}\nclass A {}\n"},
    {"main() {\n  a();\n\n\n\n  b();\n}\n\n\nf() {}", "main() {\n  a();\n\n  b();\n}\n\nf() {}\n"},
    {"// leading\nmain() { // after brace\n  a(); // trailing\n  /* block */ b();\n  // own "
     "line\n}",
     "// leading\nmain() { // after brace\n  a(); // trailing\n  /* block */ b();\n  // own "
     "line\n}\n"},
    {"main(){switch(x){case 1:case 2:a();break;default:b();}}",
     "main() {\n  switch (x) {\n    case 1:\n    case 2:\n      a();\n      break;\n    default:\n"
     "      b();\n  }\n}\n"},
    {"main(){try{a();}on E catch(e,s){b();}finally{c();}}",
     "main() {\n  try {\n    a();\n  } on E catch (e, s) {\n    b();\n  } finally {\n    c();\n  "
     "}\n}\n"},
    {"main(){items.forEach((x){print(x);});}",
     "main() {\n  items.forEach((x) {\n    print(x);\n  });\n}\n"},
    {"main(){Map<String,List<int>>m=<String,List<int>>{};var b=a is! List<int>?;}",
     "main() {\n  Map<String, List<int>> m = <String, List<int>>{};\n  var b = a is! "
     "List<int>?;\n}\n"},
    {"main(){x=-a+!b;i++;--j;y=a!.b?.c;z=a?[0]??f(n:1,m:{'k':v});w=c?1:2;}",
     "main() {\n  x = -a + !b;\n  i++;\n  --j;\n  y = a!.b?.c;\n  z = a?[0] ?? f(n: 1, m: {'k': "
     "v});\n"
     "  w = c ? 1 : 2;\n}\n"},
    {"class A extends B{final int x;A(this.x):super();@override\nint get y=>x;static int z=0;}",
     "class A extends B {\n  final int x;\n  A(this.x) : super();\n  @override\n  int get y => x;\n"
     "  static int z = 0;\n}\n"},
    {"main()async{await f();final s='a ${b+1}'  \"c\";}",
     "main() async {\n  await f();\n  final s = 'a ${b+1}' \"c\";\n}\n"},
    {"main(){do{a--;}while(a>0);outer:for(;;){break outer;}}",
     "main() {\n  do {\n    a--;\n  } while (a > 0);\n  outer:\n  for (;;) {\n    break outer;\n  "
     "}\n}\n"},
    {"enum Color{red,green}", "enum Color {red, green}\n"},
    {"main(){final v=[...a,if(b)c else d,for(var i in e)i];}",
     "main() {\n  final v = [...a, if (b) c else d, for (var i in e) i];\n}\n"},
    {"main(){var b=StringBuffer()..write('a')..write('b');}",
     "main() {\n  var b = StringBuffer()..write('a')..write('b');\n}\n"},
    {"main(){final result=await metric_query(metrics:['heart_rate','power'],dateRange:{'start':"
     "'2024-01-01'},limit:10);}",
     "main() {\n  final result = await metric_query(\n    metrics: ['heart_rate', 'power'],\n"
     "    dateRange: {'start': '2024-01-01'},\n    limit: 10,\n  );\n}\n"},
    {"main(){f(a,b,);}", "main() {\n  f(\n    a,\n    b,\n  );\n}\n"},
    {"main(){final total=firstLongOperandName+secondLongOperandName+thirdLongOperandName+x4;}",
     "main() {\n  final total =\n      firstLongOperandName + secondLongOperandName + "
     "thirdLongOperandName + x4;\n}\n"},
    {"main(){final total=firstLongOperandName+secondLongOperandName+thirdLongOperandName+fourth;}",
     "main() {\n  final total =\n      firstLongOperandName +\n      secondLongOperandName +\n"
     "      thirdLongOperandName +\n      fourth;\n}\n"},
    {"main(){final "
     "ok=aVeryLongConditionNumberOne&&aVeryLongConditionNumberTwo||aVeryLongConditionNumberThree;}",
     "main() {\n  final ok =\n      aVeryLongConditionNumberOne && aVeryLongConditionNumberTwo ||\n"
     "      aVeryLongConditionNumberThree;\n}\n"},
};

} // namespace tavrolo::interpreter::testing
